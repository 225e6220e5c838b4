/*
 * Reads, measures, draws and writes a frame that holds a picture file, and keeps contents it does
 * not recognise as verbatim text. ReadLatex fills the file entries, flags, crop window and sizes
 * from the markup, then AttachPicture turns the entries into a path and takes a use of the picture
 * from the graphics manager. GetContentSize and DrawContents work from that use and the crop
 * window, and measuring has to come before drawing. WriteLatex puts the same fields back as a
 * property block, or the kept text. DetachPicture returns the use, so the manager it came from
 * must still be set at that point.
 */
#include "graphics/frames/graphic_frame.h"

#include "document/objects/button_text.h"
#include "document/objects/format_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/fixed_point.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "graphics/frames/frame_display_word.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_block_writing.h"
#include "graphics/frames/property_keys.h"
#include "graphics/pictures/graphics_manager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

// The second value is the first with bit 0x8000 added: 13 is 0x0D.
enum : int { TRAITS_PICTURE = 13, TRAITS_NO_PICTURE = 0x800D };
// The property ids a picture frame reads by name.
enum : int32_t {
    // ReadProperty switches on the ids the block reader delivers, so these values have to agree
    // with the reader's.
    PROPERTY_CROP_LEFT = 82,
    PROPERTY_CROP_TOP = 83,
    PROPERTY_CROP_RIGHT = 84,
    PROPERTY_CROP_BOTTOM = 85,
    PROPERTY_ORIGINAL_WIDTH = 94,
    PROPERTY_ORIGINAL_HEIGHT = 95,
};

// The control word at the position (after its backslash), the position moved past it.
std::string_view ControlWord(std::string_view text, size_t& at) {
    // Without a backslash the position stays where it is. With one it moves at least one
    // character, even when no letter follows and the word is empty, which keeps ReadOlderPicture's
    // search moving forward. In "\special{" the word is "special" and the position ends on the
    // brace.
    if (at >= text.size() || text[at] != '\\')
        return {};
    const size_t start = ++at;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    return text.substr(start, at - start);
}

// The lengths are compared first because a view has no terminating null and because a shared
// beginning is not enough: "specials" does not equal "special".
bool EqualsNoCase(std::string_view word, const char* name) {
    return word.size() == std::strlen(name) && strncasecmp(word.data(), name, word.size()) == 0;
}

// The braced group after the position (blanks skipped): its content and the position past it.
bool TakeGroup(std::string_view text, size_t& at, const CResourceCatalog* keywords, CCharString& group) {
    // The skipped blanks stay skipped even when no group follows and the result is false.
    at = SkipBlanks(text, at, Blanks::C_SPACE);
    if (at >= text.size() || text[at] != '{')
        return false;
    const int taken = TakeClosedGroup(text.data() + at, static_cast<uint32_t>(text.size() - at), keywords, group);
    if (taken < 0)
        return false;
    at += static_cast<size_t>(taken);
    return true;
}

// The view points into the string's own storage, so the string must outlive it and stay unchanged
// meanwhile.
std::string_view View(const CCharString& text) {
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

// ReadPropertyBlock hands the reader the frame as its untyped context; here it gets its type back.
bool ReadPictureBlockEntry(void* context, const CPropertyValue* value) {
    return static_cast<CGraphicFrame*>(context)->ReadProperty(*value);
}

// Whether a block is a picture block of ours; any other block is kept as the frame's verbatim contents.
bool IsOurPictureBlock(const std::string& block) {
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, nullptr, nullptr);
    CPropertyValue value;
    // The language is matched as a prefix, since the size less one leaves out the terminating
    // null, so longer text with the same beginning also counts. The type below must match in full.
    // Both ignore case.
    if (!reader.FindKey(PROPERTY_LANGUAGE, value) || !value.GetText() ||
        strncasecmp(value.GetText(), PROPERTY_LANGUAGE_OURS, sizeof PROPERTY_LANGUAGE_OURS - 1) != 0)
        return false;
    // The search starts again from the beginning, so the type may stand before or after the
    // language.
    reader.Rewind();
    return reader.FindKey(PROPERTY_TYPE, value) && value.GetText() && strcasecmp(value.GetText(), "GRAPHIC") == 0;
}

void AppendDecimal(CByteBuffer& buffer, const char* key, const CDecimal& value) {
    CCharString text;
    value.ToText(text, 0, true);
    AppendPropertyEntry(buffer, key, text.GetString(), true);
}

// Crop bounds come out in 16.16, where a whole picture runs from 0 to 0x10000.
int32_t FixedOf(const CDecimal& value) {
    int32_t fixed = 0;
    value.ToFixed(fixed, 0);
    return fixed;
}

// Points (16.16) per logical unit of the view: 16 units to the point.
constexpr int32_t kPointsPerViewUnit = 0x10000 / 16;
// Kept in 64 bits so that GetContentSize can compare it with a product that has not been narrowed
// yet.
constexpr int64_t kLargestLength = int64_t{16383} << 16;

// A length of the insert request as it goes into the markup: a plain number and a unit ("1.25in"); anything else
// is the zero length of the unit given.
std::string LengthText(const std::string& text, const char* zero) {
    // In "1.25in" the first other character is at 4 and two letters remain, so the text is taken.
    // "12" has no unit and "-1in" starts with another character, so both give the zero length.
    // What gets through is digits, dots and two letters, which cannot close a brace or a quote in
    // the markup.
    const size_t digits = text.find_first_not_of("0123456789.");
    const bool plain = digits > 0 && digits != std::string::npos && text.size() - digits == 2 &&
                       std::isalpha(static_cast<unsigned char>(text[digits])) &&
                       std::isalpha(static_cast<unsigned char>(text[digits + 1]));
    return plain ? text : zero;
}

// The markup after the frame command that Import Picture's frame is read from: floating, the frame's size and the
// picture's own as the request gives them.
std::string ImportedFrameMarkup(const CObjectRequest& request) {
    const std::string width = LengthText(request.frameSizes[0], "0in");
    const std::string height = LengthText(request.frameSizes[1], "0in");
    const std::string depth = LengthText(request.frameSizes[2], "0in");
    // The first three sizes go in twice, as frame arguments and as entries of the block. The
    // valid_file entry has to stand before filename, because ReadProperty drops file entries until
    // it knows which file is valid. The crop values 0 and 1 show the whole picture.
    return "{ftbpF}{" + width + "}{" + height + "}{" + depth + "}{}{}{" + request.name + "}{\\special{language \"" +
           std::string(PROPERTY_LANGUAGE_OURS) + "\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width " +
           width + ";height " + height + ";depth " + depth + ";original-width " +
           LengthText(request.frameSizes[3], "0pt") + ";original-height " + LengthText(request.frameSizes[4], "0pt") +
           ";cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";filename '" + request.path + "';}}";
}

} // namespace

CGraphicFrame::CGraphicFrame(uint16_t mode) : CFrameObject(FRAME, mode) {
    // The crop window starts as the whole picture, so a block without crop entries shows all of
    // it.
    m_cropX.Set(CDecimal("0"), CDecimal("1"));
    m_cropY.Set(CDecimal("0"), CDecimal("1"));
}

CGraphicFrame::CGraphicFrame(const CGraphicFrame& source, CTexParagraph* paragraph)
    : CFrameObject(source, paragraph),
      m_legacy(source.m_legacy ? std::make_unique<std::string>(*source.m_legacy) : nullptr),
      m_hasFile(source.m_hasFile), m_fileEntries(source.m_fileEntries), m_cropX(source.m_cropX),
      m_cropY(source.m_cropY), m_pictureWidth(source.m_pictureWidth), m_pictureHeight(source.m_pictureHeight),
      m_picturePath(source.m_picturePath), m_manager(source.m_manager),
      m_ref(source.m_ref.CopyFor(CGraphicRef::StoreOf(paragraph))) {
    // The copy takes a use of its own. Copying just the picture's number would have two
    // destructors give back a single use.
    if (m_manager && source.m_picture)
        m_picture = m_manager->AddUse(source.m_picture, PICTURE_LIVE_SLOT);
}

CGraphicFrame::~CGraphicFrame() {
    DetachPicture();
}

// Without a request the result is an empty frame, to be filled by a later read. With one it is
// either a frame that holds a file or null.
std::unique_ptr<CDocObject> CGraphicFrame::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    auto frame = std::make_unique<CGraphicFrame>(mode);
    if (!request)
        return frame;
    // Set before the markup is read, because the display entry looks up the graphics options
    // through these settings.
    frame->m_settings = SettingsOf(request->owner);
    frame->m_resources = ResourcesOf(AppServicesOf(request->owner));
    // A picture file chosen to insert: the frame is read from the markup the program writes for it. A frame of the
    // clipboard's picture is not made here.
    if (request->path.empty() || request->path.find('\'') != std::string::npos)
        return nullptr;
    // The path is not empty here and has no single quote, which would end the filename entry
    // early.
    const std::string markup = ImportedFrameMarkup(*request);
    CAppServices* app = AppServicesOf(request->owner);
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, KeywordCatalogOf(app),
                         PictureMakerOf(app));
    // Reading can succeed and still leave no file, when the contents were kept as verbatim text.
    // Such a frame is no inserted picture, so both results are tested.
    if (frame->ReadLatex(nullptr, mode, scanner) != READ_OK || !frame->m_hasFile)
        return nullptr;
    // Its files get an entry in the document's store when its paragraph is written; its picture lives in the
    // store's manager from now on.
    frame->TakePicture(CGraphicRef::ManagerOf(request->owner));
    return frame;
}

// The old use is given back first, while m_manager still names the manager it came from and before
// the path and the reference are replaced. The temporary file flag is passed along with the
// entries when the path is worked out.
void CGraphicFrame::AttachPicture(CParagraph* owner) {
    DetachPicture();
    m_picturePath = TakeEntryFiles(owner, m_fileEntries, (m_flags & FRAME_TEMP_FILE_VALID) != 0, m_ref);
    TakePicture(CGraphicRef::ManagerOf(owner));
}

// The manager is remembered even when there is no path. A use acquired here is tied to
// PICTURE_LIVE_SLOT, and DetachPicture has to release it from the same slot.
void CGraphicFrame::TakePicture(CGraphicsManager* manager) {
    m_manager = manager;
    if (!m_picturePath.empty() && m_manager)
        m_picture = m_manager->AcquirePicture(std::string(), 0, m_picturePath, 0, PICTURE_LIVE_SLOT);
}

// Setting the number to zero makes a second call harmless, which matters because the destructor
// runs this again after a read has already detached the picture.
void CGraphicFrame::DetachPicture() {
    if (m_picture && m_manager)
        m_manager->ReleaseUse(m_picture, PICTURE_LIVE_SLOT, false, false);
    m_picture = 0;
    m_picturePath.clear();
    m_ref.Reset();
}

bool CGraphicFrame::DrawContents(CFormatState& state, DevicePoint origin, const CFrameBox& box) {
    COutputDevice* device = state.GetOutputDevice();
    // The display modes "icon" and "frame" show the name; "picture" and "full" the picture.
    const uint32_t flags = GetDisplayFlags(true);
    // The available bit comes from the sizes GetContentSize stored, so a frame that was not
    // measured, or measured as empty, draws no picture and returns false.
    if (!device || !m_picture || !m_manager || !(flags & FRAME_PICTURE_AVAILABLE) || (flags & FRAME_DISPLAY_MODE) < 2)
        return false;
    const FixRect shown{origin.x + box.m_left, origin.y + box.m_top, origin.x + box.m_right, origin.y + box.m_bottom};
    const FixRect whole = WholePictureRect(shown);
    // The manager gets the whole picture's lower left corner and size, plus the shown rectangle,
    // because a cropped picture reaches beyond what the frame shows.
    return m_manager->DrawPicture(m_picture, *device, state.GetView(), DevicePoint{whole.left, whole.bottom},
                                  DeviceSize{whole.right - whole.left, whole.top - whole.bottom}, shown);
}

FixRect CGraphicFrame::WholePictureRect(const FixRect& shown) const {
    // The crop window (l, r) by (b, t) fills the shown rectangle: the whole picture reaches l / (r - l) of its width
    // beyond the left edge, and so on.
    const int32_t l = FixedOf(m_cropX.GetLow()), r = FixedOf(m_cropX.GetHigh());
    const int32_t b = FixedOf(m_cropY.GetLow()), t = FixedOf(m_cropY.GetHigh());
    // An empty or reversed crop window would divide by zero or flip the picture, so the whole
    // picture is then fitted into the shown rectangle.
    if (r <= l || t <= b)
        return shown;
    const int32_t width = shown.right - shown.left, height = shown.top - shown.bottom;
    // With a crop from 0.25 to 0.75 and a shown width of 100 starting at 0, the left edge is at
    // -50 and the right at 150: the whole picture is 200 wide and its middle half fills the frame.
    // Vertically the same is reckoned from the bottom edge.
    return FixRect{shown.left - FixMulDiv(l, width, r - l), shown.bottom + FixMulDiv(0x10000 - b, height, t - b),
                   shown.left + FixMulDiv(0x10000 - l, width, r - l), shown.bottom - FixMulDiv(b, height, t - b)};
}

std::unique_ptr<CDocObject> CGraphicFrame::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CGraphicFrame>(*this, paragraph);
}

// Verbatim contents, a frame without a placement and a text frame have no display flags at all.
// With resolve, a frame that follows the default display gets the mode bits of the graphics
// options in place of its own.
uint32_t CGraphicFrame::GetDisplayFlags(bool resolve) const {
    const CFramePlacementCode* placement = GetPlacementCode();
    if (m_legacy || !placement ||
        (placement->GetFrameType() & CFramePlacementCode::TYPE_MASK) == CFramePlacementCode::TYPE_TEXT)
        return 0;
    uint32_t flags = m_flags;
    if (resolve && (flags & FRAME_USE_DEFAULT_DISPLAY))
        flags = (flags & ~FRAME_DISPLAY_MODE) |
                (static_cast<uint32_t>(ReadGraphicsOptionFlags(m_settings)) & FRAME_DISPLAY_MODE);
    // The stored bit is not relied on; it is worked out again from the sizes last measured.
    flags &= ~FRAME_PICTURE_AVAILABLE;
    if (m_pictureWidth > 0 && m_pictureHeight > 0)
        flags |= FRAME_PICTURE_AVAILABLE;
    return flags;
}

// The display mode need not be resolved here, since resolving does not touch the one bit that is
// tested.
int CGraphicFrame::GetPositionTraits() const {
    return (GetDisplayFlags(false) & FRAME_PICTURE_AVAILABLE) ? TRAITS_PICTURE : TRAITS_NO_PICTURE;
}

bool CGraphicFrame::GetContentSize(CFormatState& state, int32_t& width, int32_t& height) {
    // The picture's natural size, as read now: a picture that cannot be read has none.
    if (m_picture && m_manager) {
        const DeviceSize natural = m_manager->GetNaturalSize(m_picture, DeviceSize{}, false);
        COutputDevice* device = state.GetOutputDevice();
        // In points, at most the largest length TeX takes.
        const auto points = [](int32_t units) {
            // 1600 units times 4096 is 100 points in 16.16. From 524288 units on the product no
            // longer fits 32 bits, so it is formed in 64 and limited before it is narrowed.
            return static_cast<int32_t>(std::min<int64_t>(int64_t{units} * kPointsPerViewUnit, kLargestLength));
        };
        // Without a device both sizes become 0, and the call reports no content size.
        m_pictureWidth = device ? device->PointsToDevice(state.GetView(), points(natural.width)) : 0;
        m_pictureHeight = device ? device->PointsToDevice(state.GetView(), points(natural.height)) : 0;
    }
    // The members keep the size of the uncropped picture. Only the results are scaled, so repeated
    // calls do not crop twice.
    width = m_pictureWidth;
    height = m_pictureHeight;
    if (width <= 0 || height <= 0)
        return false;
    // The shown part of the picture: its size scaled by the crop window.
    const int32_t cropWidth = FixedOf(m_cropX.GetHigh()) - FixedOf(m_cropX.GetLow());
    const int32_t cropHeight = FixedOf(m_cropY.GetHigh()) - FixedOf(m_cropY.GetLow());
    if (cropWidth != 0x10000 || cropHeight != 0x10000) {
        // A crop from 0.25 to 0.75 turns a width of 200 into 100. A reversed window gives a
        // negative size, which the last test refuses.
        width = FixMulDiv(width, cropWidth, 0x10000);
        height = FixMulDiv(height, cropHeight, 0x10000);
    }
    return width > 0 && height > 0;
}

// --- Reading --------------------------------------------------------------------------------------------------------

bool CGraphicFrame::ReadOlderPicture(const CCharString& group, const CResourceCatalog* keywords) {
    const std::string_view text = View(group);
    // Takes the first FILENAME or ALIAS that has a group and ignores the rest. FILENAME must be in
    // capitals, while ALIAS may be in any case.
    for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
        const std::string_view word = ControlWord(text, at);
        const bool alias = EqualsNoCase(word, "ALIAS");
        CCharString name;
        if ((word == "FILENAME" || alias) && TakeGroup(text, at, keywords, name)) {
            CPropertyValue entry;
            const int32_t id = alias ? PROPERTY_FILE_ALIAS : PROPERTY_FILE_NAME;
            entry.Init(id, alias ? T_STRING : T_SQSTRING, static_cast<uint16_t>(name.GetLength() + 1), 0, 0, true);
            entry.SetText(name.GetString());
            m_fileEntries.push_back(entry);
            // The flag makes WritePropertyBlock write a valid_file entry for this picture; without
            // that, reading the written block would drop its file entry.
            m_flags |= FRAME_FILE_VALID;
            return true;
        }
    }
    return false;
}

bool CGraphicFrame::ReadProperty(const CPropertyValue& value) {
    const int32_t id = value.GetId();
    // An entry without text is treated as empty text, so the searches and the crop bounds below do
    // not get a null pointer.
    const char* text = value.GetText() ? value.GetText() : "";
    switch (id) {
    case PROPERTY_DUMMY:
    case PROPERTY_WIDTH:
    case PROPERTY_WIDTH + 1:
    case PROPERTY_WIDTH + 2:
    case PROPERTY_TYPE:
    case PROPERTY_LANGUAGE:
        // Nothing is stored for these ids. Language and type have already done their work in
        // IsOurPictureBlock.
        return false;
    case PROPERTY_DISPLAY:
        m_flags = WithFrameDisplayWord(m_flags, text, static_cast<uint32_t>(ReadGraphicsOptionFlags(m_settings)));
        return true;
    case PROPERTY_KEEP_ASPECT:
        m_flags = value.GetBoolean() ? m_flags | FRAME_KEEP_ASPECT : m_flags & ~FRAME_KEEP_ASPECT;
        return true;
    case PROPERTY_PLOT_SNAPSHOTS:
    case PROPERTY_PLOT_SNAPSHOTS_OLD:
        m_flags = value.GetBoolean() ? m_flags | FRAME_SNAPSHOTS : m_flags & ~FRAME_SNAPSHOTS;
        return true;
    case PROPERTY_VALID_FILE:
    case PROPERTY_VALID_FILE_OLD:
        // F wins over the other letters, then T, then P: "F" and "P" mark the file as valid, "T"
        // and "TP" the temporary file. Other text marks neither.
        if (std::strchr(text, 'F') || (!std::strchr(text, 'T') && std::strchr(text, 'P')))
            m_flags |= FRAME_FILE_VALID;
        else if (std::strchr(text, 'T'))
            m_flags |= FRAME_TEMP_FILE_VALID;
        return true;
    case PROPERTY_CROP_LEFT:
        m_cropX.Low().SetText(text);
        return true;
    case PROPERTY_CROP_RIGHT:
        m_cropX.High().SetText(text);
        return true;
    // The vertical crop is measured upward, so the bottom is the low bound and the top the high
    // one.
    case PROPERTY_CROP_BOTTOM:
        m_cropY.Low().SetText(text);
        return true;
    case PROPERTY_CROP_TOP:
        m_cropY.High().SetText(text);
        return true;
    case PROPERTY_ORIGINAL_WIDTH:
    case PROPERTY_ORIGINAL_HEIGHT:
        (id == PROPERTY_ORIGINAL_WIDTH ? m_contentWidth : m_contentHeight).ParseString(value.GetDimension(), 0);
        return true;
    default:
        break;
    }
    // The file entries count once the block has said which file is valid; those before it are not taken.
    if (IsFileEntryKey(id)) {
        if (!(m_flags & (FRAME_FILE_VALID | FRAME_TEMP_FILE_VALID)))
            return false;
        m_fileEntries.push_back(value);
        m_fileEntries.back().CopyFrom(value, true);
    }
    return true;
}

void CGraphicFrame::ReadPropertyBlock(const std::string& block) {
    // A block of ours counts as a picture even if it names no file, and is then written back as a
    // block and not as verbatim text.
    m_hasFile = true;
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, this, ReadPictureBlockEntry);
    reader.Parse();
}

uint16_t CGraphicFrame::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    CCharString group;
    const uint16_t code = ReadFrameWithContents(owner, style, scanner, group);
    if (code != READ_OK)
        return code;
    // Cleared only after the frame itself has been read, so that entries and verbatim text of an
    // earlier read do not mix with the new ones.
    m_fileEntries.clear();
    m_legacy.reset();
    m_hasFile = false;
    // The text is a view into the group, which must stay unchanged until the verbatim copy has
    // been made below.
    const std::string_view text = View(group);
    std::string block;
    bool special = false;
    const CResourceCatalog* keywords = scanner.GetKeywordCatalog();
    // Walks over any number of older picture groups. A special block ends the walk, and so does
    // anything else that is not such a group.
    for (size_t at = SkipBlanks(text, 0, Blanks::C_SPACE); at < text.size();
         at = SkipBlanks(text, at, Blanks::C_SPACE)) {
        const std::string_view word = ControlWord(text, at);
        CCharString argument;
        if (EqualsNoCase(word, "special") && TakeGroup(text, at, keywords, argument)) {
            block.assign(argument.GetString(), static_cast<size_t>(argument.GetLength()));
            special = true;
            break;
        }
        if (!(EqualsNoCase(word, "GRAPHICSPS") || EqualsNoCase(word, "GRAPHICSHP")) ||
            !TakeGroup(text, at, keywords, argument))
            break;
        // The call stands first so that it runs for each group, even after an earlier one has
        // named a file.
        m_hasFile = ReadOlderPicture(argument, keywords) || m_hasFile;
    }
    // A special block that is not ours is ignored if an older group named a file. Otherwise the
    // frame has no picture and all its contents are kept below.
    if (special && IsOurPictureBlock(block))
        ReadPropertyBlock(block);
    if (m_hasFile)
        AttachPicture(owner);
    else
        DetachPicture();
    if (!m_hasFile) {
        m_fileEntries.clear();
        // The whole contents are copied, not just the block, so that WriteLatex can give them back
        // unchanged.
        m_legacy = std::make_unique<std::string>(text);
        m_flags &= ~(FRAME_DISPLAY_MODE | FRAME_SIZES_KNOWN | FRAME_PICTURE_AVAILABLE);
    }
    return READ_OK;
}

// --- Writing --------------------------------------------------------------------------------------------------------

void CGraphicFrame::WritePropertyBlock(const CResourceCatalog* keywords, CByteBuffer& buffer) const {
    TexWriteChar(keywords, buffer, KEYWORD_SPECIAL);
    buffer.Append("{");
    // IsOurPictureBlock looks for these two entries; a block without them would come back as
    // verbatim text.
    AppendPropertyEntry(buffer, "language", PROPERTY_LANGUAGE_OURS, true);
    AppendPropertyEntry(buffer, "type", "GRAPHIC", true);
    if (m_flags & FRAME_KEEP_ASPECT)
        AppendPropertyEntry(buffer, "maintain-aspect-ratio", "TRUE", false);
    AppendPropertyEntry(buffer, "display", FrameDisplayWord(m_flags), true);
    // When both files are marked valid the temporary one is named, so just one valid_file entry is
    // written.
    if (m_flags & FRAME_TEMP_FILE_VALID)
        AppendPropertyEntry(buffer, "valid_file", "T", true);
    else if (m_flags & FRAME_FILE_VALID)
        AppendPropertyEntry(buffer, "valid_file", "F", true);
    AppendPropertyDimension(buffer, "width", m_width);
    AppendPropertyDimension(buffer, "height", m_height);
    AppendPropertyDimension(buffer, "depth", m_depth);
    AppendPropertyDimension(buffer, "original-width", m_contentWidth);
    AppendPropertyDimension(buffer, "original-height", m_contentHeight);
    AppendDecimal(buffer, "cropleft", m_cropX.GetLow());
    AppendDecimal(buffer, "croptop", m_cropY.GetHigh());
    AppendDecimal(buffer, "cropright", m_cropX.GetHigh());
    AppendDecimal(buffer, "cropbottom", m_cropY.GetLow());
    // The file entries come last because ReadProperty accepts them only after valid_file.
    for (const CPropertyValue& entry : m_fileEntries)
        CPropertyBlockReader::WriteEntry(buffer, entry);
    buffer.Append("}");
}

int CGraphicFrame::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_FRAME);
    WriteFrameArguments(buffer, state);
    buffer.Append("{");
    // A frame with neither a picture nor kept text gets an empty pair of braces.
    if (m_hasFile)
        WritePropertyBlock(state.m_keywords, buffer);
    else if (m_legacy)
        buffer.Append(m_legacy->data(), static_cast<int>(m_legacy->size()));
    buffer.Append("}");
    // The output now ends in a brace and not in a control word, so the mark is cleared.
    state.m_controlWordMark = 0;
    // The result counts only what this call added, since the buffer may already hold earlier
    // output.
    return static_cast<int>(buffer.GetLength() - before);
}
