#!/bin/sh
# source_tree_id.sh: one line that names the working tree's files as git would commit them (the record of the last
# source check aside) and the compiler, so that a source check's result is known to hold for exactly that tree.
set -e
cd "$(dirname "$0")/.."
index=$(mktemp -u)
trap 'rm -f "$index"' EXIT
GIT_INDEX_FILE=$index git add -A .
GIT_INDEX_FILE=$index git rm -q --cached --ignore-unmatch .ci/checked-sources
echo "$(GIT_INDEX_FILE=$index git write-tree) $(${CXX:-c++} -dumpfullversion) $(${CXX:-c++} -dumpmachine)"
