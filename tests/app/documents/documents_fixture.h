#pragma once

#include "app/document_view.h"
#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_doc_host.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/message_service.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Plain widgets as the documents' frames, as the frame layer makes them: a view is put into its frame. Frames of
// documents closed last go once their closing events are over; any left go with `DeleteLeft`.
class PlainFrames {
public:
    void Install(CVMRMultiDocTemplate& documents) {
        documents.SetFrameFactory([this](CTesvikDoc&, QWidget* view, bool) {
            auto* frame = new QWidget;
            view->setParent(frame);
            m_frames.emplace_back(frame);
            return frame;
        });
    }
    void DeleteLeft() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QPointer<QWidget>& frame : m_frames)
            delete frame.data();
    }
    QPointer<QWidget>& operator[](size_t n) { return m_frames[n]; }

private:
    std::vector<QPointer<QWidget>> m_frames;
};

// The application started as the program starts (its resources, settings and style filter lie beside this test
// program) with a home, a temporary folder and XDG folders of the test's own and no start-up window, by default
// without a first document; boxes are answered by a scripted presenter.
class DocumentsTest : public TempFolderTest {
protected:
    void SetUp() override {
        PrepareFolders();
        Start({"/N"});
    }
    // A home, a temporary folder and XDG folders of the test's own.
    void PrepareFolders() {
        TempFolderTest::SetUp();
        for (const char* folder : {"home", "tmp", "config/tesvik", "data", "runtime", "docs"})
            std::filesystem::create_directories(Path(folder));
        std::filesystem::permissions(Path("runtime"), std::filesystem::perms::owner_all);
        SetEnvironment("HOME", Path("home"));
        SetEnvironment("TMPDIR", Path("tmp"));
        SetEnvironment("TMP", "");
        SetEnvironment("XDG_CONFIG_HOME", Path("config"));
        SetEnvironment("XDG_DATA_HOME", Path("data"));
        SetEnvironment("XDG_RUNTIME_DIR", Path("runtime"));
        SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    }
    // Starts the application with the arguments after the quiet and settings-folder switches.
    void Start(const std::vector<std::string>& arguments) {
        ASSERT_TRUE(Launch(arguments));
        m_presenter = std::make_unique<CScriptedPresenter>();
        g_MessageService->SetPresenter(m_presenter.get());
    }
    // Makes the application with those arguments and runs its start-up; whether the program would go on.
    bool Launch(const std::vector<std::string>& arguments) {
        m_arguments = {"tesvik", "/Q", "/I" + Path("config/tesvik")};
        m_arguments.insert(m_arguments.end(), arguments.begin(), arguments.end());
        m_argv.clear();
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_arguments.size());
        m_app = std::make_unique<CTesvikApp>(m_argc, m_argv.data());
        if (m_programViews)
            m_app->SetViewFactory(MakeDocumentViewFactory(*m_app));
        return m_app->InitInstance();
    }
    // The program's message service goes last, after the views a test's own TearDown may still delete: they drop
    // their pending updates from it.
    ~DocumentsTest() override { g_MessageService.reset(); }
    void TearDown() override {
        if (m_presenter && g_MessageService)
            g_MessageService->SetPresenter(nullptr);
        m_presenter.reset();
        if (m_app) {
            m_app->ExitInstance();
            m_app.reset();
        }
        for (const auto& [name, value] : m_savedEnvironment) {
            if (value.has_value)
                setenv(name.c_str(), value.text.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        TempFolderTest::TearDown();
    }

    void SetEnvironment(const std::string& name, const std::string& value) {
        if (!m_savedEnvironment.count(name)) {
            const char* old = getenv(name.c_str());
            m_savedEnvironment[name] = {old != nullptr, old ? old : ""};
        }
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }

    CVMRMultiDocTemplate& Documents() const { return *m_app->GetDocTemplate(); }
    // The document's view with the keyboard, painted, as after a click into its window.
    static CTesvikView* FocusedView(CTesvikDoc& document) {
        auto* view = static_cast<CTesvikView*>(document.FirstView()->GetWidget());
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        QCoreApplication::processEvents();
        return view;
    }
    // Opens the file of the test's folder as File Open does.
    CTesvikDoc* Open(const std::string& relative) {
        return m_app->OpenWithType(PathName(relative), m_app->GetOpenTypes(), 0, -1, false);
    }
    // A small LaTeX document with the preamble lines given.
    static std::string Latex(const std::string& preamble = "", const std::string& body = "Some text.") {
        return "\\documentclass{article}\n" + preamble + "\\begin{document}\n" + body + "\n\\end{document}\n";
    }
    // The names of the files in a folder of the test's, sorted.
    std::vector<std::string> FilesIn(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(relative)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string TempFolder() const { return "tmp/tesvik-" + std::to_string(getuid()); }
    // The texts of the boxes shown so far.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter->m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    struct SavedValue {
        bool has_value;
        std::string text;
    };
    std::map<std::string, SavedValue> m_savedEnvironment;
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<CTesvikApp> m_app;
    std::unique_ptr<CScriptedPresenter> m_presenter;
    // The program's own views from the start-up on, as the program installs them.
    bool m_programViews = false;
};
