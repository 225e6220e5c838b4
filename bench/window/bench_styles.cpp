/*
 * Copies the article style, appends the tags and then writes the settings, so a failed copy leaves
 * no settings behind.
 */
#include "bench_styles.h"

#include <fstream>
#include <system_error>

bool MakeBenchStyles(const BenchFolders& folders, const std::filesystem::path& program, int count,
                     const std::function<void(std::ostream&, int)>& writeTag) {
    const std::filesystem::path styles = folders.Path("styles");
    std::filesystem::create_directories(styles);
    std::error_code error;
    // Without an overwrite option the copy fails when the target exists, so a second call on the
    // same folders returns false.
    std::filesystem::copy_file(program.parent_path() / "resources/ENU/styles/article.cst", styles / "article.cst",
                               error);
    if (error)
        return false;
    {
        std::ofstream style(styles / "article.cst", std::ios::app);
        for (int i = 0; i < count; ++i) {
            // The leading newline keeps the tag's header off the style's last line.
            style << "\n[bench" << i << "]\n";
            writeTag(style, i);
        }
    }
    std::filesystem::create_directories(folders.Path("config/tesvik"));
    std::ofstream(folders.Path("config/tesvik/settings.conf"))
        << "[tesvik/Styles]\nStyleFolder=" << styles.string() << "\n";
    return true;
}
