/*
 * Turns a plot frame between three forms: the text of its block, a plot record that an engine
 * draws, and a snapshot file that stands in when no engine runs. Reading keeps the argument's raw
 * text beside the parsed record, and writing prefers that raw text while it is held. So a change
 * to the record must drop the raw text, or the change is not saved. Drawing makes the plot on
 * demand, and a successful snapshot rewrites the file entries and flags. The snapshot's path,
 * manager and picture belong together and are replaced through one method, which releases the old
 * picture first.
 */
#include "graphics/frames/geo_space.h"

#include "document/objects/button_text.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/fix_geometry.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "graphics/frames/frame_defaults.h"
#include "graphics/frames/frame_display_word.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/plot_block.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_block_writing.h"
#include "graphics/frames/property_keys.h"
#include "graphics/pictures/graphics_manager.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "storage/document_host.h"
#include "storage/graphics_store.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {

// The plot types a block may name.
constexpr int kLastPlotType = PT_PARAMETRIC_SURFACE;

// A directory, a missing file and an empty path all give false, so the snapshot checks treat them
// alike.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The context is the frame that ReadPropertyBlock hands to the reader as `this`.
bool ReadPlotBlockEntry(void* context, const CPropertyValue* value) {
    return static_cast<CGeoSpace*>(context)->ReadProperty(*value);
}

// Whether the block's last entry is closed: a block cut off in an entry is no block that was read whole.
bool EndsWithEntry(const std::string& block) {
    // Trailing blanks are skipped, so "a;b; \n" passes and "a;b" does not. A block of blanks alone
    // finds no character and fails.
    const size_t last = block.find_last_not_of(" \t\r\n");
    return last != std::string::npos && block[last] == ';';
}

// The text of "\special{...}" at the start of the argument (blanks skipped); false when the argument holds none.
bool TakeSpecialGroup(const std::string& argument, const CResourceCatalog* keywords, std::string& block) {
    size_t at = SkipBlanks(argument, 0, Blanks::C_SPACE);
    constexpr char special[] = "\\special";
    // `sizeof` counts the terminating null, hence the minus one: 8 characters are compared, in
    // either case. The length test comes first so that a short argument is turned down before the
    // comparison.
    if (argument.size() - at < sizeof special - 1 || strncasecmp(argument.c_str() + at, special, sizeof special - 1))
        return false;
    at = SkipBlanks(argument, at + sizeof special - 1, Blanks::C_SPACE);
    CCharString group;
    if (at >= argument.size() || argument[at] != '{' ||
        TakeClosedGroup(argument.data() + at, static_cast<uint32_t>(argument.size() - at), keywords, group) < 0)
        return false;
    block.assign(group.GetString(), static_cast<size_t>(group.GetLength()));
    return true;
}

// A size of the frame defaults, in twentieths of a big point (1440 an inch), written in the defaults' unit (1 in,
// 2 cm, 3 pc, 4 pt).
CDimension DefaultSize(int32_t twentieths, int unit) {
    // Entry 0 only fills the place before unit 1. A unit outside 1 to 4 falls back to points.
    constexpr uint32_t units[] = {UNIT_PT, UNIT_IN, UNIT_CM, UNIT_PC, UNIT_PT};
    // The unit affects only how the size is expressed, while the length below is computed in TeX
    // points in 16.16 form. For 1440 twentieths (one inch) that is 1440 * 65536 * 7227 / 144000 =
    // 4736286, or 72.27 points. The product before the division is about 6.8e11, so it needs 64
    // bits.
    const uint32_t word = unit >= 1 && unit <= 4 ? units[unit] : UNIT_PT;
    // 72.27 TeX points to the inch.
    const int64_t points = static_cast<int64_t>(twentieths) * 65536 * 7227 / (20 * 7200);
    return CDimension(word, static_cast<int32_t>(points), DIMENSION_ABSOLUTE);
}

} // namespace

CGeoSpace::CGeoSpace(uint16_t mode) : CFrameObject(GEOSPACE, mode) {}

CGeoSpace::CGeoSpace(uint16_t mode, CCommandMessage& insert)
    : CFrameObject(GEOSPACE, mode), m_session(CasSessionOf(insert.GetTarget())) {
    CDocumentHost* document = insert.GetTarget();
    // The settings and resources are stored before anything else because the frame defaults and
    // the plot record below are both built from them.
    m_settings = SettingsOf(document);
    m_resources = ResourcesOf(AppServicesOf(document));
    CFrameDefaults defaults(m_settings, m_resources);
    m_flags = defaults.LoadFor(document);
    const bool inMath = GetMathStyle(mode) != STYLE_NONE;
    SetPlacementCode(
        std::make_unique<CFramePlacementCode>(defaults.GetPlacementLetters(document).c_str(), true, inMath));
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int unit = 0;
    defaults.GetSizes(document, width, height, depth, unit);
    m_width = DefaultSize(width, unit);
    m_height = DefaultSize(height, unit);
    m_depth = DefaultSize(depth, unit);

    unsigned type = 0;
    insert.GetUnsigned(4, type);
    m_record = std::make_unique<CPlotRecord>(nullptr, m_session, m_settings, m_resources);
    m_record->SetPlotType(static_cast<int>(type));
    // The selection's math becomes the item as a block reads it back: a formula in text. A selection of a whole
    // formula is that formula already.
    CDocObject* math = nullptr;
    // A selection x^2 is added as "$x^2$". A list whose single child is already a MATH object is
    // added without further dollars, which would otherwise double. Children are numbered from 1.
    // Without a list in slot 3 the plot starts with no item from the selection.
    if (insert.GetPointer(3, math) && math)
        if (auto* list = dynamic_cast<CObjectList*>(math)) {
            const bool formula = list->GetChildCount() == 1 && list->GetChild(1)->GetKind() == MATH;
            const CResourceCatalog* keywords = m_record->GetKeywordCatalog();
            const std::string latex =
                formula ? PlotListLatex(keywords, *list) : "$" + PlotListLatex(keywords, *list) + "$";
            m_record->AddItemFromLatex(document, latex.c_str(), static_cast<uint16_t>(latex.size()), nullptr);
        }
    // The defaults are filled in after the item is added, the same order as in ReadPropertyBlock,
    // where they follow the parsed settings.
    m_record->InitDefaults(document, static_cast<int>(type));
    m_visible = true;
    // The plot is made before the frame goes in: one the engine refuses is not inserted (the engine said why), and
    // no empty frame is left to say it again each time the document opens. An engine that cannot answer leaves the
    // plot to be made when the frame is drawn.
    if (m_session && m_session->GetActiveEngine() != CCasSession::ENGINE_NONE &&
        !m_session->MakeNewPlot(*m_record, document))
        return;
    // Its sheet, when the defaults ask for it at once, is opened by the editor once the frame stands in the document.
    insert.SetUnsigned(1, GetPlotGeneralDefault(document, m_settings, PLOT_GENERAL_OPEN_SHEET) ? 1 : 0);
}

// The copy has its own record and kept argument, so later changes to one frame do not reach the
// other. It joins the session of the paragraph it goes into when that has one, else it stays with
// the source's. A pending request for a single snapshot is not carried over: the copy's
// m_snapshotWanted starts false.
CGeoSpace::CGeoSpace(const CGeoSpace& source, CTexParagraph* paragraph)
    : CFrameObject(source, paragraph),
      m_session(paragraph && paragraph->GetCasSession() ? paragraph->GetCasSession() : source.m_session),
      m_record(source.m_record ? std::make_unique<CPlotRecord>(*source.m_record, paragraph) : nullptr),
      m_visible(source.m_visible),
      m_keptArgument(source.m_keptArgument ? std::make_unique<std::string>(*source.m_keptArgument) : nullptr),
      m_snapshotEntries(source.m_snapshotEntries),
      m_snapshotRef(source.m_snapshotRef.CopyFor(CGraphicRef::StoreOf(paragraph))),
      m_snapshotPath(source.m_snapshotPath), m_manager(source.m_manager), m_snapshotCurrent(source.m_snapshotCurrent) {
    // Each frame holds its own use of the picture, because each releases one in SetSnapshotPath.
    // Without this extra use, destroying the copy would give up the source's.
    if (m_manager && source.m_snapshotPicture)
        m_snapshotPicture = m_manager->AddUse(source.m_snapshotPicture, PICTURE_LIVE_SLOT);
}

CGeoSpace::~CGeoSpace() {
    // Called for its release of the picture; the empty path has no further effect here.
    SetSnapshotPath(std::string(), m_manager);
}

void CGeoSpace::SetSnapshotPath(const std::string& path, CGraphicsManager* manager) {
    // The release must go through the old manager, before m_manager is replaced below. It happens
    // even when the path is unchanged, so a file written again under the same name is acquired
    // afresh by the next DrawSnapshot.
    if (m_snapshotPicture && m_manager)
        m_manager->ReleaseUse(m_snapshotPicture, PICTURE_LIVE_SLOT, false, false);
    m_snapshotPicture = 0;
    m_snapshotPath = path;
    m_manager = manager;
}

// Without a request this gives the empty frame that ReadLatex fills. With a message it makes a new
// plot. A constructor cannot answer failure, so a plot the engine turned down is recognised by the
// record's refused state and the frame is dropped here.
std::unique_ptr<CDocObject> CGeoSpace::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (request == nullptr)
        return std::make_unique<CGeoSpace>(mode);
    if (request->message == nullptr)
        return nullptr;
    auto frame = std::make_unique<CGeoSpace>(mode, *request->message);
    if (frame->m_record->IsRefused())
        return nullptr;
    return frame;
}

std::unique_ptr<CDocObject> CGeoSpace::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CGeoSpace>(*this, paragraph);
}

// Works on a copy of the flags, so a display mode resolved from the settings never gets into
// m_flags, which WritePropertyBlock writes out. A picture counts as available with an active
// engine or a named snapshot; whether the named file exists is not tested here.
uint32_t CGeoSpace::GetDisplayFlags(bool resolve) const {
    uint32_t flags = m_flags;
    if (resolve && (flags & FRAME_USE_DEFAULT_DISPLAY))
        flags = (flags & ~FRAME_DISPLAY_MODE) |
                (static_cast<uint32_t>(ReadGraphicsOptionFlags(m_settings)) & FRAME_DISPLAY_MODE);
    flags |= FRAME_SIZES_KNOWN;
    if ((m_session && m_session->GetActiveEngine() != CCasSession::ENGINE_NONE) || !m_snapshotPath.empty())
        flags |= FRAME_PICTURE_AVAILABLE;
    return flags;
}

// --- Reading --------------------------------------------------------------------------------------------------------

bool CGeoSpace::ReadProperty(const CPropertyValue& value) {
    // A value without text becomes an empty string, so the searches below never get a null
    // pointer.
    const char* text = value.GetText() ? value.GetText() : "";
    switch (value.GetId()) {
    case PROPERTY_DUMMY:
    case PROPERTY_TYPE:
    case PROPERTY_LANGUAGE:
        return false;
    case PROPERTY_WIDTH:
    case PROPERTY_WIDTH + 1:
    case PROPERTY_WIDTH + 2: {
        // Width, height and depth have consecutive keys, so the distance from PROPERTY_WIDTH picks
        // the member: PROPERTY_WIDTH + 2 gives index 2, m_depth.
        CDimension* sizes[] = {&m_width, &m_height, &m_depth};
        sizes[value.GetId() - PROPERTY_WIDTH]->ParseString(value.GetDimension(), 0);
        return true;
    }
    case PROPERTY_DISPLAY:
        m_flags = WithFrameDisplayWord(m_flags, text, 0);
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
        // F or P is looked for before T, so a text holding both kinds sets FRAME_FILE_VALID alone.
        // These branches only set bits; ReadPropertyBlock clears them beforehand.
        if (std::strchr(text, 'F') || std::strchr(text, 'P'))
            m_flags |= FRAME_FILE_VALID;
        else if (std::strchr(text, 'T'))
            m_flags |= FRAME_TEMP_FILE_VALID;
        return true;
    default:
        break;
    }
    if (IsFileEntryKey(value.GetId())) {
        m_snapshotEntries.push_back(value);
        m_snapshotEntries.back().CopyFrom(value, true);
        return true;
    }
    // The record must exist by now; ReadPropertyBlock creates it before parsing.
    if (ReadPlotSetting(*m_record, value))
        return true;
    // The frame keys plots do not use are passed over.
    return true;
}

// Goes through the block twice: first to find the plot type, so that the record has it before its
// settings arrive, then from the start for every entry. A block without a usable type is still
// parsed, so its sizes and file entries are taken although the answer is 1. The record is made
// with m_session, which must therefore be set before the call.
int CGeoSpace::ReadPropertyBlock(const std::string& block) {
    m_record = std::make_unique<CPlotRecord>(nullptr, m_session, m_settings, m_resources);
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, this, ReadPlotBlockEntry);
    CPropertyValue type;
    const bool typed =
        reader.FindKey(PROPERTY_PLOT_TYPE, type) && type.GetNumber() > PT_NONE && type.GetNumber() <= kLastPlotType;
    if (typed)
        m_record->SetPlotType(type.GetNumber());
    reader.Rewind();
    // A block that leaves these keys out must read as having them off, and entries of an earlier
    // block must not mix with the new ones.
    m_flags &= ~(FRAME_SNAPSHOTS | FRAME_FILE_VALID | FRAME_TEMP_FILE_VALID);
    m_snapshotEntries.clear();
    reader.Parse();
    // The type is compared again because a later entry could have changed it during the parse.
    // Success needs a valid type, a closed last entry and an unchanged type.
    const int status = typed && EndsWithEntry(block) && m_record->GetPlotType() == type.GetNumber() ? 0 : 1;
    m_visible = status == 0;
    if (m_visible)
        m_record->InitDefaults(nullptr, m_record->GetPlotType());
    return status;
}

// The raw argument is stored before any parsing, so a block that fails to read can still be
// written back as it was. The answer of ReadPropertyBlock is not needed here because m_visible
// carries it. An argument without a special group leaves the frame without a record and not
// visible.
uint16_t CGeoSpace::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    CCharString group;
    const uint16_t code = ReadFrameWithContents(owner, style, scanner, group);
    if (code != READ_OK)
        return code;
    m_keptArgument = std::make_unique<std::string>(group.GetString(), static_cast<size_t>(group.GetLength()));
    m_session = owner ? owner->GetCasSession() : nullptr;
    m_record.reset();
    m_visible = false;
    std::string block;
    if (TakeSpecialGroup(*m_keptArgument, scanner.GetKeywordCatalog(), block))
        ReadPropertyBlock(block);
    SetSnapshotPath(TakeEntryFiles(owner, m_snapshotEntries, (m_flags & FRAME_TEMP_FILE_VALID) != 0, m_snapshotRef),
                    CGraphicRef::ManagerOf(owner));
    // A snapshot that was kept shows the plot its block describes.
    m_snapshotCurrent = IsRegularFile(m_snapshotPath);
    return READ_OK;
}

// --- Writing --------------------------------------------------------------------------------------------------------

void CGeoSpace::WritePropertyBlock(const CResourceCatalog* keywords, CByteBuffer& buffer) {
    TexWriteChar(keywords, buffer, KEYWORD_SPECIAL);
    buffer.Append("{");
    AppendPropertyEntry(buffer, "language", PROPERTY_LANGUAGE_OURS, true);
    AppendPropertyEntry(buffer, "type", "MAPLEPLOT", true);
    AppendPropertyDimension(buffer, "width", m_width);
    AppendPropertyDimension(buffer, "height", m_height);
    AppendPropertyDimension(buffer, "depth", m_depth);
    AppendPropertyEntry(buffer, "display", FrameDisplayWord(m_flags), true);
    // The aspect entry is written only when the flag is set, while the snapshot entry below is
    // written either way.
    if (m_flags & FRAME_KEEP_ASPECT)
        AppendPropertyEntry(buffer, "maintain-aspect-ratio", "TRUE", false);
    AppendPropertyEntry(buffer, "plot_snapshots", (m_flags & FRAME_SNAPSHOTS) ? "TRUE" : "FALSE", false);
    WritePlotSettings(*m_record, buffer);
    // A frame without file entries writes no validity either. FRAME_TEMP_FILE_VALID takes
    // precedence over FRAME_FILE_VALID. Since ReadProperty takes F and P alike, a block read with
    // F is written with P once it is built from the record.
    if (!m_snapshotEntries.empty()) {
        if (m_flags & FRAME_TEMP_FILE_VALID)
            AppendPropertyEntry(buffer, "valid_file", "T", true);
        else if (m_flags & FRAME_FILE_VALID)
            AppendPropertyEntry(buffer, "valid_file", "P", true);
        for (const CPropertyValue& entry : m_snapshotEntries)
            CPropertyBlockReader::WriteEntry(buffer, entry);
    }
    buffer.Append("}");
}

// The kept argument wins over the record, so every method that changes what the block should say
// has to reset it. With neither present the braces stay empty. The answer is the number of bytes
// added to the buffer.
int CGeoSpace::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_FRAME);
    WriteFrameArguments(buffer, state);
    buffer.Append("{");
    if (m_keptArgument)
        buffer.Append(m_keptArgument->data(), static_cast<int>(m_keptArgument->size()));
    else if (m_record)
        WritePropertyBlock(state.m_keywords, buffer);
    buffer.Append("}");
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// --- Drawing --------------------------------------------------------------------------------------------------------

bool CGeoSpace::DrawContents(CFormatState& state, DevicePoint origin, const CFrameBox& box) {
    if (m_visible && m_record)
        DrawPlot(state, origin, box);
    if (!m_visible)
        return false;
    // The outline follows the plot so that it lies on top of it.
    DrawOutline(state, origin, box);
    return true;
}

void CGeoSpace::DrawPlot(CFormatState& state, DevicePoint origin, const CFrameBox& box) {
    const LayoutKey key = state.GetView();
    COutputDevice* device = state.GetOutputDevice();
    // The area is y up: its height is top minus bottom, so a top of 50 and a bottom of -20 give
    // 70.
    const FixRect area{origin.x + box.m_left, origin.y + box.m_top, origin.x + box.m_right, origin.y + box.m_bottom};
    // Until an engine runs (none chosen, or the chosen one still starting) the snapshot stands for the plot.
    if (!m_session || !m_session->IsEngineRunning())
        DrawSnapshot(state, area);
    if (!device || !m_session)
        return;
    // Another engine than the one that made the plot makes it again; a record without a plot that has not failed
    // is made now.
    m_record->CheckEngineChanged();
    // A plot that failed is left out, or each redraw would ask the engine for it again.
    if (m_record->GetEngineHandle() == -1 && m_record->GetState() != CPlotRecord::STATE_UNPLOTTABLE)
        m_record->SetMustRecompute(1);
    // The sizes for this view are stored before DrawPlotFrame receives the record.
    m_record->SetCachedWidth(key, area.right - area.left);
    m_record->SetCachedHeight(key, area.top - area.bottom);
    state.SelectTagFont();
    device->DrawPlotFrame(key, area, *m_record, this);
    // Once the engine made the plot, the block is the record's.
    if (m_session->IsEngineRunning() && m_record->GetState() == CPlotRecord::STATE_ENGINE_PLOT &&
        !m_record->GetMustRecompute()) {
        // From here on WriteLatex builds the block from the record. The three conditions above
        // keep the text as read while the plot is still pending, failed, or due to be made again.
        m_keptArgument.reset();
        m_record->SetEngineId(m_session->GetActiveEngine());
    }
}

void CGeoSpace::DrawSnapshot(CFormatState& state, const FixRect& area) {
    COutputDevice* device = state.GetOutputDevice();
    if (!device || !m_manager || m_snapshotPath.empty())
        return;
    // The picture is acquired on the first draw that needs it and then held until SetSnapshotPath
    // releases it. When nothing was acquired the number stays 0 and the next draw tries again.
    if (!m_snapshotPicture)
        m_snapshotPicture = m_manager->AcquirePicture(std::string(), 0, m_snapshotPath, 0, PICTURE_LIVE_SLOT);
    if (m_snapshotPicture)
        m_manager->DrawPicture(m_snapshotPicture, *device, state.GetView(), DevicePoint{area.left, area.bottom},
                               DeviceSize{area.right - area.left, area.top - area.bottom}, area);
}

bool CGeoSpace::WantsSnapshot() const {
    // The file is looked up on disk too, so a snapshot marked current whose file has since been
    // deleted is wanted again.
    return ((m_flags & FRAME_SNAPSHOTS) || m_snapshotWanted) && !(m_snapshotCurrent && IsRegularFile(m_snapshotPath));
}

bool CGeoSpace::RenderSnapshot(CViewPictureSource& source, CGraphicsStoreBase* document, LayoutKey view,
                               const FixRect& area) {
    if (!WantsSnapshot())
        return false;
    // A reference that already has an entry is kept, so its picture can be updated; only one
    // without an entry is bound to the given document.
    if (!m_snapshotRef.GetHandle())
        m_snapshotRef = CGraphicRef(document);
    // The frame's contents are always drawn: the source draws the plot on the view as it writes it.
    const uint32_t flags = VIEW_PICTURE_WRITE | VIEW_PICTURE_DRAW;
    const bool kept = m_snapshotRef.GetHandle() ? m_snapshotRef.UpdateViewPicture(source, view, area, flags)
                                                : m_snapshotRef.MakeViewPicture(source, view, area, flags);
    // The frame's state changes only after a successful write. After a failure the entries and
    // flags stay as they were, WantsSnapshot still answers true while the conditions hold, and a
    // later call tries again.
    if (kept)
        KeepSnapshot(document ? document->GetGraphicsManager() : nullptr);
    return kept;
}

void CGeoSpace::KeepSnapshot(CGraphicsManager* manager) {
    const std::string path = m_snapshotRef.GetLocatedFile(true);
    CPropertyValue entry;
    // The length includes the terminating null: a path of 5 characters gives 6.
    entry.Init(PROPERTY_TEMP_FILE_NAME, T_SQSTRING, static_cast<uint16_t>(path.size() + 1), 0, 0, true);
    entry.SetText(path.c_str());
    // Replaces all former entries, so the block names this one file. The flags below change with
    // it, so that the block is written with "T".
    m_snapshotEntries.assign(1, entry);
    m_flags = (m_flags & ~FRAME_FILE_VALID) | FRAME_TEMP_FILE_VALID;
    SetSnapshotPath(path, manager);
    m_snapshotCurrent = true;
    m_snapshotWanted = false;
    // The text as read names the former snapshot or none, so it must not be written any more.
    m_keptArgument.reset();
}

// The kept argument is dropped only when there is a record to write the block from; without one,
// WriteLatex would put out an empty argument and lose the text.
void CGeoSpace::TakeSnapshotLink(const CFramePlacement& record) {
    const CPlotSnapshotLink* link = record.m_snapshotLink.get();
    m_flags = (m_flags & ~FRAME_SNAPSHOTS) | (record.m_displayFlags & FRAME_SNAPSHOTS);
    // A missing link counts the same as a link without a picture. m_snapshotCurrent may stay true
    // here, since the empty path makes WantsSnapshot treat the snapshot as missing.
    if (!link || !link->HasPicture()) {
        // The file stays on disk: an undo names it again.
        m_snapshotEntries.clear();
        m_snapshotRef.Reset();
        m_flags &= ~(FRAME_FILE_VALID | FRAME_TEMP_FILE_VALID);
        SetSnapshotPath(std::string(), m_manager);
    }
    // Tested after the display bits were copied, so a picture asked for turns snapshots on even
    // when those bits say off. Clearing m_snapshotCurrent makes WantsSnapshot answer true, and
    // RenderSnapshot then makes the picture.
    if (link && link->IsWanted()) {
        m_flags |= FRAME_SNAPSHOTS;
        m_snapshotCurrent = false;
    }
    // The block is written from the record again.
    if (m_record)
        m_keptArgument.reset();
}

// Needs a record. The old snapshot's path and entries stay, so it can still be drawn while no
// engine runs, until a new one replaces it.
void CGeoSpace::MarkForRecompute() {
    m_record->SetMustRecompute(1);
    m_keptArgument.reset();
    m_snapshotCurrent = false;
}
