#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing. Quick when all are there.
# With the argument "charmaps" it also installs what scripts/generate_charmap_tables.py needs to make the
# character-map tables again (the build uses the committed ones).
# A package given as name=version is pinned to that version.
set -euo pipefail

packages=(
    make cmake ninja-build g++ pkg-config
    # CI's faster linker; clang, the compiler of the sanitizer build and the parser of the check that every source
    # and header compiles on its own, with its sanitizers' and libFuzzer's runtimes.
    mold clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libcurl4-openssl-dev
    qt6-base-dev qt6-svg-dev libx11-dev libxcb1-dev zlib1g-dev
    # Pictures: the readers of TIFF, WebP and more for Qt, PDF pages, Ghostscript for EPS and PostScript, and the
    # converters of old Windows and enhanced metafiles into SVG.
    qt6-image-formats-plugins libpoppler-qt6-dev ghostscript libwmf-dev libemf2svg-dev
    # The window's end-to-end test: an X server, real key events, the clipboard read by another program, screenshots
    # read by OCR.
    xvfb xdotool xclip imagemagick tesseract-ocr tesseract-ocr-eng python3
    # The window benchmarks' mouse: the X server's test extension.
    libxtst-dev
    # The automation tests: a session bus of their own and the desktop's command-line client of the bus.
    dbus-daemon libglib2.0-bin
    # pdflatex, which typesets the documents the LaTeX filter saves in its tests, and pdftoppm, which makes pictures
    # of the pages the window test compares its formulas with
    texlive-latex-base poppler-utils
    # The user's manual, written in Markdown, made HTML at build time.
    pandoc
    # The fonts whose metrics the character-map tables hold.
    fonts-lmodern=2.005-1
    # The spell engine library and the English dictionary that the machine settings install.
    libhunspell-dev hunspell-en-us
    # Giac, the computer-algebra library that answers for the Maple engine, in a child process of the program.
    libgiac-dev libgmp-dev
)
if [ "${1:-}" = charmaps ]; then
    packages+=(python3-fonttools)
fi

missing=()
for package in "${packages[@]}"; do
    name=${package%%=*}
    version=${package#"$name"}
    installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null || true)
    if [[ $installed != "install ok installed "* ]] || { [ -n "$version" ] && [ "=${installed##* }" != "$version" ]; }; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
