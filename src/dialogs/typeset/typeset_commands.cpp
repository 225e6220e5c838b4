#include "dialogs/typeset/typeset_commands.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/typeset/compile_options_dlg.h"
#include "dialogs/typeset/latex_print_dlg.h"
#include "dialogs/typeset/typeset_options_dlg.h"
#include "dialogs/typeset/typeset_run_dlg.h"
#include "foundation/command_ids.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "platform/typeset_processes/typeset_process.h"
#include "platform/typeset_processes/viewer_watch.h"
#include "storage/preamble.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_log.h"
#include "typeset/typeset_program.h"

#include <QApplication>
#include <algorithm>

namespace {

// The errors a log lists at most.
constexpr size_t kMaxLogErrors = 20;

CCharString ReadSetting(int section, int key) {
    CCharString text;
    if (!g_Settings || !g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE))
        text.Empty();
    return text;
}

// The DVI-to-PDF program's format, {716,"DVIPDF"}.
CCharString ReadDviToPdfFormat() {
    CSettingsKey key(SECTION_FORMATTERS, 0);
    key.SetKeyName("DVIPDF");
    CCharString format;
    if (!g_Settings || !g_Settings->ReadValue(key, format, SETTINGS_LEVEL_USER_MACHINE))
        format.Empty();
    return format;
}

// The formatter name of the document: its own, else the key of the file type whose filter the document saves with.
CCharString FormatterNameOf(CTesvikDoc& document) {
    if (document.GetFormatterName().IsEmpty()) {
        CFileTypeList types(SECTION_DOCUMENT_TYPES);
        types.Load(g_Settings.get(), "T", "IO", CPathName());
        int id = -1;
        CCharString key;
        if (types.FindByField(document.GetSaveFilterName(), 2, id) && types.FindById(id)->GetField(4, key))
            document.SetFormatterName(key);
    }
    return document.GetFormatterName();
}

// A program that ended badly: the formatter's errors from its log, else how the program ended with its last line.
void ReportFailedStep(const CTypesetStep& step, const CTypesetRunDlg& dialog, const CPathName& workTex) {
    const CCharString lastLine(dialog.GetLastLine().toLocal8Bit().constData());
    if (step.m_program == CTypesetStep::FORMATTER) {
        const std::vector<CCharString> errors =
            ReadLogErrors(ReadWorkLog(workTex), workTex.GetFileName(false).GetText(), kMaxLogErrors);
        if (!errors.empty()) {
            CCharString list;
            for (const CCharString& error : errors)
                list += error + "\n";
            ShowMessage(MSG_ERROR, MSG_TYPESET_ERRORS, step.m_title.GetString(), list.GetString());
            return;
        }
    }
    if (dialog.GetNormalExit())
        ShowMessage(MSG_ERROR, MSG_TYPESET_EXIT_STATUS, step.m_title.GetString(), dialog.GetExitCode(),
                    lastLine.GetString());
    else
        ShowMessage(MSG_ERROR, MSG_TYPESET_SIGNAL, step.m_title.GetString(), lastLine.GetString());
}

// Each step of the chain in its run dialog; false when one did not start, failed or was cancelled.
bool RunChain(CTypesetChain& chain, const TypesetRequest& request, const QProcessEnvironment& environment) {
    const CPathName folder = request.m_texPath.GetFolder();
    CTypesetStep step;
    while (chain.Next(step)) {
        CTypesetRunDlg dialog(step, folder, environment, QApplication::activeWindow());
        switch (dialog.Run()) {
        case CTypesetRunDlg::DONE:
            continue;
        case CTypesetRunDlg::NOT_STARTED:
            ShowMessage(MSG_ERROR, MSG_PROGRAM_NOT_STARTED, dialog.GetStartError(), step.m_command.m_text.GetString());
            return false;
        case CTypesetRunDlg::FAILED:
            ReportFailedStep(step, dialog, request.m_texPath);
            return false;
        case CTypesetRunDlg::CANCELLED:
            return false;
        }
    }
    return true;
}

// The results beside the document: the result file, then each companion that the run made, each replacing its
// target only once copied whole.
bool CopyResultsBack(const CTesvikDoc& document, const TypesetRequest& request) {
    const CPathName target = WorkCompanion(document.GetPathName(), ".pdf");
    if (target.Compare(request.m_dviPath) == 0)
        return true;
    if (!CopyPathItem(request.m_dviPath, target)) {
        ShowMessage(MSG_ERROR, MSG_TYPESET_NO_RESULT, target.GetOsText().GetString());
        return false;
    }
    for (const CCharString& extension : SplitExtensions(ResString(STRING_TYPESET_RESULT_EXTENSIONS))) {
        const CPathName work = WorkCompanion(request.m_texPath, extension.GetString());
        if (PathExists(work) && CopyPathItem(work, WorkCompanion(document.GetPathName(), extension.GetString())))
            DeletePathItem(work);
    }
    return true;
}

// The passes the file last written needs (none known before a save or an export).
int PreamblePasses(const CPreamble* preamble) {
    return std::max(1, preamble ? preamble->GetSecondWord() : 1);
}

// A compile with the BibTeX and MakeIndex passes chosen in its options dialog; Cancel runs nothing.
void RunCompile(CTesvikDoc& document) {
    const CPreamble* preamble = document.GetPreamble();
    const unsigned documentBits = preamble ? static_cast<unsigned>(preamble->GetCloseStatus()) : 0;
    const unsigned flags = preamble ? static_cast<unsigned>(preamble->GetFlags()) : 0;
    CCompileOptionsDlg dialog(document.GetPathName().GetOsText(), documentBits, flags, QApplication::activeWindow());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    TypesetJob job;
    job.m_action = TypesetJob::ACTION_COMPILE;
    job.m_show = 0;
    // BibTeX's first formatter run only makes the ".aux" it reads; the export may still ask for more.
    job.m_passes = PreamblePasses(preamble);
    if (dialog.GetRunBibtex()) {
        job.m_bibtexFormat = ReadSetting(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_PROGRAM) + " %s";
        job.m_passes = 1;
    }
    if (dialog.GetRunMakeIndex()) {
        job.m_makeIndexFormat = ReadSetting(SECTION_MAKE_INDEX, KEY_MAKE_INDEX_PROGRAM) + " %s";
        if (!dialog.GetRunBibtex())
            job.m_passes = std::max(job.m_passes, 2);
    }
    TypesetRequest request;
    TypesetRun(document, job, request);
}

void RunPreview(CTesvikDoc& document) {
    const CPreamble* preamble = document.GetPreamble();
    // No selection (an emptied list) takes the first entry.
    const int number = std::max(1, ReadProgramSelection(*g_Settings, CTypesetProgram::KIND_PREVIEWER));
    std::unique_ptr<CDviProgram> previewer = ReadDviProgram(*g_Settings, CTypesetProgram::KIND_PREVIEWER, number);
    TypesetJob job;
    job.m_show = 1;
    job.m_action = TypesetJob::ACTION_PREVIEW;
    job.m_passes = PreamblePasses(preamble);
    job.m_program = previewer.get();
    TypesetRequest request;
    TypesetRun(document, job, request);
}

// Starts the previewer or print driver on the result. A previewer that cannot show it, whether it does not start
// or ends with a failure while this program runs, is reported with what failed and where the previewer is chosen.
bool StartViewer(const TypesetJob& job, const TypesetRequest& request, const CTypesetCommand& viewer) {
    const bool preview = job.m_action == TypesetJob::ACTION_PREVIEW;
    const CCharString result = request.m_dviPath.GetOsText();
    if (preview && viewer.m_arguments.empty()) {
        ShowMessage(MSG_ERROR, MSG_TYPESET_NO_PREVIEWER, result.GetString());
        return false;
    }
    CViewerWatch::FailureHandler onFailure;
    if (preview)
        onFailure = [result, program = viewer.m_arguments.front()](int exitCode, const QString& lastLine) {
            ShowMessage(MSG_ERROR, MSG_TYPESET_PREVIEWER_FAILED, result.GetString(), program.GetString(), exitCode,
                        lastLine.toLocal8Bit().constData());
        };
    int error = 0;
    if (StartTypesetViewer(viewer, request.m_texPath.GetFolder(), error, std::move(onFailure)))
        return true;
    if (preview)
        ShowMessage(MSG_ERROR, MSG_TYPESET_PREVIEWER_NOT_STARTED, result.GetString(), error, viewer.m_text.GetString());
    else
        ShowMessage(MSG_ERROR, MSG_PROGRAM_NOT_STARTED, error, viewer.m_text.GetString());
    return false;
}

} // namespace

void RunTypesetCommand(CTesvikDoc& document, unsigned command) {
    switch (command) {
    case ID_TYPESET_PREVIEW:
        RunPreview(document);
        break;
    case ID_TYPESET_PRINT:
        RunPrintCommand(document, FormatterNameOf(document));
        break;
    case ID_TYPESET_COMPILE:
        RunCompile(document);
        break;
    case ID_TYPESET_OPTIONS: {
        CTypesetOptionsDlg sheet(QApplication::activeWindow());
        sheet.DoModal();
        break;
    }
    default:
        break;
    }
}

void TypesetRun(CTesvikDoc& document, TypesetJob& job, TypesetRequest& request) {
    bool copyBack = false;
    if (!document.TypesetPrepare(job, request, copyBack))
        return;
    const bool compile = job.m_action == TypesetJob::ACTION_COMPILE;
    std::unique_ptr<CFormatterProgram> formatter = ReadFormatterFor(*g_Settings, FormatterNameOf(document));
    request.m_runIndex = compile && !job.m_makeIndexFormat.IsEmpty();
    CTypesetCommand formatterCommand;
    formatter->BuildCommandLine(request, formatterCommand);
    job.m_dviToPdfFormat = ReadDviToPdfFormat();
    CTypesetChain chain(job, request, formatterCommand);
    const CPathName documentFolder = document.IsUntitled() ? CPathName() : document.GetPathName().GetFolder();
    const QProcessEnvironment environment =
        TypesetEnvironment(documentFolder, ReadSetting(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER),
                           ReadSetting(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER));
    if (!RunChain(chain, request, environment)) {
        // What a stopped or failed run left is no result: the next run makes it again.
        DeletePathItem(request.m_dviPath);
        return;
    }
    // Only a complete result is shown or copied.
    if (!PathExists(request.m_dviPath)) {
        ShowMessage(MSG_ERROR, MSG_TYPESET_NO_RESULT, request.m_dviPath.GetOsText().GetString());
        return;
    }
    if (compile) {
        copyBack = true;
    } else if (job.m_program) {
        if (!ChoosePrintFile(request))
            return;
        CTypesetCommand viewer;
        job.m_program->BuildCommandLine(request, viewer);
        if (!StartViewer(job, request, viewer))
            return;
    }
    if (copyBack && request.m_canWriteBeside && !request.m_dviUpToDate)
        CopyResultsBack(document, request);
}
