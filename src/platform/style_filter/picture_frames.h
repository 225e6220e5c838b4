#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pictures that a document includes with "\\includegraphics" read as the picture frames of the objects: the frame
// takes the size LaTeX gives the picture and names the file it finds, so that it draws as the typeset page shows it.
namespace picture_frames {

// Where pictures are looked for: the document's folder (empty when unknown: then only absolute names are found)
// and the folders its "\\graphicspath" names, each ending in "/".
struct CPictureFolders {
    std::string document;
    std::vector<std::string> searched;
};
// The folders of a document in `folder` whose preamble is `preamble`.
CPictureFolders PictureFoldersOf(std::string_view preamble, std::string folder);

// What a frame holds around its picture: its placement letters as the objects write them, its captions and its
// label in their markup ("\\Qcb{..}", "\\Qlb{..}").
struct CFrameParts {
    std::string letters;
    std::string captions;
    std::string label;
};

// The frame markup of "\\includegraphics[options]{file}"; none where the options ask for what a frame cannot show
// (rotation, trimming, a page, a bounding box) or the file's name cannot stand in a frame's block.
std::optional<std::string> FrameMarkup(std::string_view options, std::string_view file, const CPictureFolders& folders,
                                       const CFrameParts& parts);

// The placement letters of a figure of the positions `positions` ("htbp"; empty for LaTeX's default), starred for
// "figure*", with a caption below or above; none for positions a frame cannot keep ("!", "H").
std::optional<std::string> FigureLetters(std::string_view positions, bool starred, bool captionAbove, bool captioned);

} // namespace picture_frames
