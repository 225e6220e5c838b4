#pragma once

#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "view/object_dialog_records.h"

class CCharString;
class CTesvikView;
struct CSubdocumentChoice;

// The keys of the object dialogs in the dialog registry, each under the request that opens it (or the Insert command
// that makes its object). Modal ones answer true for OK; the modeless makers give the dialog, which the view shows;
// the sheets and the dialogs that send their own answers get the request.

struct GeneralizedFractionDialog {
    static constexpr unsigned id = CMD_FRACTION_PROPERTIES;
    using Opener = ObjectDialog<GenFractionDialogData>;
};

struct FenceDialog {
    static constexpr unsigned id = CMD_FENCE_PROPERTIES;
    using Opener = ObjectDialog<FenceDialogData>;
};

struct OperatorDialog {
    static constexpr unsigned id = CMD_OPERATOR_PROPERTIES;
    using Opener = ObjectDialog<OperatorDialogData>;
};

struct DecorationDialog {
    static constexpr unsigned id = CMD_DECOR_PROPERTIES;
    using Opener = ObjectDialog<DecorationDialogData>;
};

struct LabelDialog {
    static constexpr unsigned id = CMD_LABEL_PROPERTIES;
    using Opener = ObjectDialog<LabelDialogData>;
};

struct FractionDialog {
    static constexpr unsigned id = CMD_FRACTION_VARIANT_PROPERTIES;
    using Opener = ObjectDialog<FractionDialogData>;
};

struct RadicalDialog {
    static constexpr unsigned id = CMD_RADICAL_PROPERTIES;
    using Opener = ObjectDialog<RadicalDialogData>;
};

struct AccentDialog {
    static constexpr unsigned id = CMD_CHARACTER_PROPERTIES;
    using Opener = ObjectDialog<AccentDialogData>;
};

struct MatrixSizeDialog {
    static constexpr unsigned id = ID_INSERT_MATRIX;
    using Opener = ObjectDialog<ArraySizeDialogData>;
};

struct TableSizeDialog {
    static constexpr unsigned id = ID_INSERT_TABLE;
    using Opener = ObjectDialog<ArraySizeDialogData>;
};

struct TexButtonDialog {
    static constexpr unsigned id = CMD_TEXBUTTON_PROPERTIES;
    using Opener = ObjectDialog<TexButtonDialogData>;
};

struct InputFieldDialog {
    static constexpr unsigned id = CMD_INPUT_FIELD_PROPERTIES;
    using Opener = ObjectDialog<InputFieldDialogData>;
};

struct FunctionDialog {
    static constexpr unsigned id = CMD_FUNCTION_PROPERTIES;
    using Opener = ObjectDialog<FunctionDialogData>;
};

// The key-field request's pair dialogs and its key dialog.
struct KeyPairDialog {
    static constexpr unsigned id = CMD_CITATION_FIELD_PROPERTIES;
    using Opener = ObjectDialog<KeyPairDialogData>;
};

struct KeyFieldDialog {
    static constexpr unsigned id = CMD_CITATION_FIELD_PROPERTIES;
    using Opener = ObjectDialog<KeyFieldDialogData>;
};

struct KeyOptionDialog {
    static constexpr unsigned id = CMD_CROSS_REFERENCE_PROPERTIES;
    using Opener = ObjectDialog<KeyOptionDialogData>;
};

// The space dialogs with their loaders and savers of the remembered dimensions, and the choice of how a class of
// spaces is inserted.
struct HorizontalSpaceDialog {
    static constexpr unsigned id = CMD_SPACE_PROPERTIES;
    using Opener = SpaceDialogEntry;
};

struct VerticalSpaceDialog {
    static constexpr unsigned id = CMD_VSPACE_PROPERTIES;
    using Opener = SpaceDialogEntry;
};

struct RuleDialog {
    static constexpr unsigned id = CMD_RULE_PROPERTIES;
    using Opener = SpaceDialogEntry;
};

struct BreakDialog {
    static constexpr unsigned id = CMD_BREAK_PROPERTIES;
    using Opener = SpaceDialogEntry;
};

struct SpaceDefaultsDialog {
    static constexpr unsigned id = CMD_CHOOSE_SPACE_DEFAULTS;
    using Opener = ObjectDialog<SpaceDefaultsDialogData>;
};

// The typesetting confirmation before a run.
struct TypesetConfirmation {
    static constexpr unsigned id = CMD_CONFIRM_TYPESET;
    using Opener = bool(CTesvikView& view);
};

// The frame's and the plot frame's property sheets, framed over the view: the frame record, the request and the
// caption string; whether the sheet opened. They answer with code 13 themselves.
struct FramePropertiesSheet {
    static constexpr unsigned id = CMD_FRAME_PROPERTIES;
    using Opener = bool(CTesvikView& view, void* record, CCommandMessage& request, int caption);
};

struct PlotPropertiesSheet {
    static constexpr unsigned id = CMD_FRAME_PROPERTIES;
    using Opener = bool(CTesvikView& view, void* record, CCommandMessage& request, int caption);
};

// The table sheet and the alignment dialog run modally on the request and send their own answers.
struct TablePropertiesSheet {
    static constexpr unsigned id = CMD_TABLE_PROPERTIES;
    using Opener = void(CTesvikView& view, CCommandMessage& request);
};

struct ArrayAlignmentDialog {
    static constexpr unsigned id = CMD_ARRAY_PROPERTIES;
    using Opener = void(CTesvikView& view, CCommandMessage& request);
};

// The modeless dialogs; a read-only document's TeX command field opens the viewer.
struct DisplayDialog {
    static constexpr unsigned id = CMD_DISPLAY_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct LeadinDialog {
    static constexpr unsigned id = CMD_LEADIN_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct TableCellDialog {
    static constexpr unsigned id = CMD_TABLE_CELL_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct RequestPanel {
    static constexpr unsigned id = CMD_DESCRIPTION_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct IndexEntryDialog {
    static constexpr unsigned id = CMD_INDEX_ENTRY_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct TexCommandViewer {
    static constexpr unsigned id = CMD_TEX_COMMAND_FIELD_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct TexCommandDialog {
    static constexpr unsigned id = CMD_TEX_COMMAND_FIELD_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct TexLinkDialog {
    static constexpr unsigned id = CMD_TEXLINK_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct ExtCallDialog {
    static constexpr unsigned id = CMD_EXTCALL_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

struct FormulaDialog {
    static constexpr unsigned id = CMD_FORMULA_PROPERTIES;
    using Opener = ModelessDialogMaker;
};

// The sub-document dialog (also Insert Subdocument): fills the choice's answers on OK.
struct SubdocumentDialog {
    static constexpr unsigned id = CMD_INCLUDE_FIELD_PROPERTIES;
    using Opener = bool(CSubdocumentChoice& choice, CTesvikView& view);
};

// The bibliography dialog (also Insert Bibliography): starts with the field's text (when editing) and leaves the
// text chosen, at most 160 bytes.
struct BibliographyDialog {
    static constexpr unsigned id = CMD_BRACKET_FIELD_PROPERTIES;
    using Opener = bool(CCharString& text, bool editing, CTesvikView& view);
};
