/*
 * Checks over D-Bus that the editor answers calls with replies or named errors where a person
 * would otherwise be asked or told something. The tests open or add documents through the fixture,
 * act on them with blocking calls, and then compare the error name and text with the state left
 * behind: the document count, the properties and the files on disk. Most of the view tests find
 * their window with PaperView and drive it with Command. The last tests cover introspection of the
 * object tree and several clients reading at the same time.
 */
#include "automation/automation_fixture.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QProcess>
#include <cmath>
#include <filesystem>
#include <limits>

// Calls of clients that nobody at the screen watches: the work's messages come back as errors, never as boxes.

namespace {

// The standard D-Bus error name, as opposed to the editor's own names under
// org.tesvik.Editor.Error.
const QString INVALID_ARGS = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

class UnattendedCallsTest : public AutomationTest {
protected:
    // The paper's first window.
    QString PaperView(const QString& paper) {
        // Goes from the document to its Views collection and from there to item 1. Item is given
        // its place as a VARIANT, hence the QDBusVariant around the integer.
        const QString views = PathOf(DocumentProperty(paper, "Views"));
        return PathOf(
            m_editor->Call(views, VIEWS_INTERFACE, QStringLiteral("Item"), {QVariant::fromValue(QDBusVariant(1))}));
    }
    // Hands back the reply unchecked, so each test decides whether an error is a failure or the
    // expected answer.
    QDBusMessage Command(const QString& view, const char* member, const QVariantList& arguments = {}) {
        return m_editor->Call(view, VIEW_INTERFACE, QString::fromLatin1(member), arguments);
    }
    // The introspection data of the path.
    QString Introspect(const QString& path) {
        const QDBusMessage reply =
            m_editor->Call(path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        // EXPECT records the failure and goes on, because ASSERT cannot be used in a function that
        // returns a value. After an error the returned text does not hold the expected XML, so the
        // caller's checks fail too.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << path.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments().value(0).toString();
    }
};

} // namespace

// Open is sent without waiting, so that a second connection can read a property while the first
// call may still be pending. A program stuck in a modal box would miss the time limits.
TEST_F(UnattendedCallsTest, OpeningAMissingFileAnswersAnErrorNamingItWhileOtherClientsAreAnswered) {
    const QString missing = QString::fromStdString(Path("missing.tex"));
    QDBusMessage open = QDBusMessage::createMethodCall(QStringLiteral("org.tesvik.Editor"), Documents(),
                                                       DOCUMENTS_INTERFACE, QStringLiteral("Open"));
    open.setArguments({missing, QString()});
    // This clock covers the whole open call including the read in between; readClock below covers
    // the read alone.
    QElapsedTimer clock;
    clock.start();
    // Returns at once with a pending call; the reply is collected further down with
    // waitForFinished.
    QDBusPendingCall opening = m_editor->Client().asyncCall(open, 30000);
    // Another client reads meanwhile: no box holds it up.
    QDBusConnection other = QDBusConnection::connectToBus(m_editor->GetAddress(), QStringLiteral("other-client"));
    ASSERT_TRUE(other.isConnected());
    QElapsedTimer readClock;
    // Started after the connection is made, so the 1000 ms limit measures the answer and not the
    // connecting.
    readClock.start();
    const QDBusMessage name = CEditorOnBus::Call(other, APPLICATION, PROPERTIES, QStringLiteral("Get"),
                                                 {APPLICATION_INTERFACE, QStringLiteral("FullName")});
    EXPECT_LT(readClock.elapsed(), 1000);
    EXPECT_EQ(name.type(), QDBusMessage::ReplyMessage) << name.errorMessage().toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("other-client"));

    // Blocks until the reply or the 30 second timeout. A timeout would also be an error message,
    // which is why the time and the error name are checked as well.
    opening.waitForFinished();
    EXPECT_LT(clock.elapsed(), 5000);
    const QDBusMessage answer = opening.reply();
    ASSERT_EQ(answer.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(answer.errorName(), QStringLiteral("org.tesvik.Editor.Error.OpenFailed"));
    EXPECT_TRUE(answer.errorMessage().contains(missing)) << answer.errorMessage().toStdString();
    // A failed open must not leave an empty document in the collection.
    EXPECT_EQ(Count(), 0);
    // The program's own open path, through the Application, fails the same way.
    const QDBusMessage fileOpen =
        m_editor->Call(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("FileOpen"), {missing});
    EXPECT_EQ(fileOpen.errorName(), QStringLiteral("org.tesvik.Editor.Error.OpenFailed"));
    EXPECT_TRUE(fileOpen.errorMessage().contains(missing)) << fileOpen.errorMessage().toStdString();
    EXPECT_EQ(Count(), 0);
}

// The target name belongs to a folder, so the write cannot succeed. The test then looks for side
// effects on the folder, its content and the document's own path.
TEST_F(UnattendedCallsTest, SavingOntoAFolderAnswersAnErrorAndLeavesTheFolder) {
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/")));
    // Writing a file below taken.tex makes that name a folder; the file's text later shows whether
    // the content was touched.
    WriteFile("taken.tex/inside.txt", "kept");
    const QString taken = QString::fromStdString(Path("taken.tex"));
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage saved = m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("FileSaveAs"), {taken, false});
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(saved.errorName(), QStringLiteral("org.tesvik.Editor.Error.SaveFailed"));
    EXPECT_TRUE(saved.errorMessage().contains(taken)) << saved.errorMessage().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(Path("taken.tex")));
    EXPECT_EQ(ReadFile("taken.tex/inside.txt"), "kept");
    // Counts the folder's entries. Exactly one means that inside.txt is still there and that the
    // failed save left no file of its own beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(Path("taken.tex")), std::filesystem::directory_iterator()),
        1);
    // The document keeps its old path, so a later plain save still goes to paper.tex and not to
    // the refused target.
    EXPECT_EQ(DocumentProperty(paper, "Path").toString(), QString::fromStdString(Path("paper.tex")));
}

TEST_F(UnattendedCallsTest, TheViewsSaveWritesWhatInsertCharTyped) {
    const QString paper = OpenPaper();
    const QString view = PaperView(paper);
    ASSERT_TRUE(view.startsWith(paper + QStringLiteral("/View/"))) << view.toStdString();
    // The caret has to stand at the end of the text first, since InsertChar types at the caret and
    // the comparison below expects the new characters after the sentence.
    ASSERT_EQ(Command(view, "EndOfDocument").type(), QDBusMessage::ReplyMessage);
    // The first character of the string is typed; an empty string types nothing.
    for (const QString& text : {QStringLiteral("Q"), QStringLiteral("66"), QString()})
        ASSERT_EQ(Command(view, "InsertChar", {text}).type(), QDBusMessage::ReplyMessage) << text.toStdString();
    const QDBusMessage saved = Command(view, "Save");
    ASSERT_EQ(saved.type(), QDBusMessage::ReplyMessage) << saved.errorMessage().toStdString();
    // Compares the whole file: "Q" gives Q, "66" gives a single 6 and the empty string nothing, so
    // the sentence ends in "Q6" and the rest is unchanged.
    EXPECT_EQ(ReadFile("paper.tex"),
              "\\documentclass{article}\n\\begin{document}\nHello automation.Q6\n\\end{document}\n");
    // A failed read would convert to false, so true also shows that the property was answered.
    EXPECT_EQ(DocumentProperty(paper, "Saved").toBool(), true);
}

TEST_F(UnattendedCallsTest, SavingADocumentWithoutPathNeedsTheDialogAndAnswersThatItFailed) {
    const QString added =
        PathOf(m_editor->Call(Documents(), DOCUMENTS_INTERFACE, QStringLiteral("Add"), {QStringLiteral("Untitled")}));
    ASSERT_TRUE(added.startsWith(QStringLiteral("/Document/"))) << added.toStdString();
    // An added document has no file yet, so a save would have to ask for a name. The call must
    // answer with an error instead of waiting for a dialog.
    const QDBusMessage saved = m_editor->Call(added, DOCUMENT_INTERFACE, QStringLiteral("FileSave"));
    EXPECT_EQ(saved.errorName(), QStringLiteral("org.tesvik.Editor.Error.SaveFailed"));
    EXPECT_TRUE(saved.errorMessage().contains(QStringLiteral("needs a person at the screen")))
        << saved.errorMessage().toStdString();
    // The document stays open after the failed save, so its content is not lost.
    EXPECT_EQ(Count(), 1);
}

TEST_F(UnattendedCallsTest, AQuestionTakesItsDefaultAnswerAndTheErrorSaysSo) {
    const QString paper = OpenPaper();
    const QString view = PaperView(paper);
    ASSERT_EQ(Command(view, "EndOfDocument").type(), QDBusMessage::ReplyMessage);
    // Makes the document differ from its file; without a change there would be nothing to ask
    // about on closing.
    ASSERT_EQ(Command(view, "InsertChar", {QStringLiteral("Z")}).type(), QDBusMessage::ReplyMessage);
    // Closing a changed document asks whether to save it; Yes is the default.
    const QDBusMessage closed = m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("FileClose"));
    // The error does not mean that nothing happened. It reports the question that came up, while
    // the checks below find the document closed and its change written.
    EXPECT_EQ(closed.errorName(), QStringLiteral("org.tesvik.Editor.Error.CommandFailed"));
    EXPECT_TRUE(closed.errorMessage().contains(QString::fromStdString(Path("paper.tex"))))
        << closed.errorMessage().toStdString();
    EXPECT_TRUE(closed.errorMessage().contains(QStringLiteral("(answered \"Yes\", its default)")))
        << closed.errorMessage().toStdString();
    // Waits for the count instead of reading it once, so the document may leave the collection
    // shortly after the reply.
    EXPECT_TRUE(WaitForCount(0));
    // The typed Z in the file proves that the answer Yes was carried out and not merely reported.
    EXPECT_NE(ReadFile("paper.tex").find("Hello automation.Z"), std::string::npos);
}

TEST_F(UnattendedCallsTest, OpeningAChangedDocumentAgainKeepsTheChanges) {
    const QString paper = OpenPaper();
    const QString view = PaperView(paper);
    ASSERT_EQ(Command(view, "EndOfDocument").type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(Command(view, "InsertChar", {QStringLiteral("W")}).type(), QDBusMessage::ReplyMessage);
    // Guards the premise: if the document did not count as changed, reopening it would raise no
    // question.
    ASSERT_EQ(DocumentProperty(paper, "Saved").toBool(), false);
    // The question whether to lose the changes is answered No for the script.
    const QDBusMessage again = m_editor->Call(Documents(), DOCUMENTS_INTERFACE, QStringLiteral("Open"),
                                              {QString::fromStdString(Path("paper.tex")), QString()});
    EXPECT_EQ(again.errorName(), QStringLiteral("org.tesvik.Editor.Error.CommandFailed"));
    EXPECT_TRUE(again.errorMessage().contains(QStringLiteral("(answered \"No\", its default)")))
        << again.errorMessage().toStdString();
    // The second Open neither adds a document for the same path nor closes the one that is open.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DocumentProperty(paper, "Saved").toBool(), false);
    // The W exists only in memory up to here. Finding it in the file after this save shows that
    // the refused reload did not replace the text.
    ASSERT_EQ(Command(view, "Save").type(), QDBusMessage::ReplyMessage);
    EXPECT_NE(ReadFile("paper.tex").find("Hello automation.W"), std::string::npos);
}

TEST_F(UnattendedCallsTest, AGeometryValueBeyondTheScreenIsRefusedAndMovesNothing) {
    const QString paper = OpenPaper();
    const QString view = PaperView(paper);
    const double infinity = std::numeric_limits<double>::infinity();
    // Runs the same checks on the main window and on the view: 2 objects, 4 properties and 7
    // values make 56 refused writes.
    for (const auto& [path, interfaceName] :
         {std::pair{APPLICATION, APPLICATION_INTERFACE}, std::pair{view, VIEW_INTERFACE}}) {
        for (const char* name : {"Left", "Top", "Width", "Height"}) {
            const QString property = QString::fromLatin1(name);
            const double before = m_editor->Get(path, interfaceName, property).toDouble();
            // Besides huge and non-finite numbers the list holds the nearest refused values. Note
            // that -32768 is refused too, although a 16-bit integer could hold it, so the limits
            // are the same on both sides.
            for (const double value : {1e300, -1e300, std::nan(""), infinity, -infinity, 32768.0, -32768.0}) {
                EXPECT_EQ(m_editor->Set(path, interfaceName, property, value).errorName(), INVALID_ARGS)
                    << path.toStdString() << " " << name << " " << value;
                // Read again after each refusal, so that a value which was refused but still
                // applied is pinned to the write that caused it.
                EXPECT_EQ(m_editor->Get(path, interfaceName, property).toDouble(), before)
                    << path.toStdString() << " " << name << " " << value;
            }
        }
        // In range, a value is truncated toward zero.
        ASSERT_EQ(m_editor->Set(path, interfaceName, QStringLiteral("Left"), 10.9).type(), QDBusMessage::ReplyMessage);
        // Rounding 10.9 would give 11. This accepted write also shows that the refusals above do
        // not come from a property that takes no value at all.
        EXPECT_EQ(m_editor->Get(path, interfaceName, QStringLiteral("Left")).toDouble(), 10.0) << path.toStdString();
    }
}

TEST_F(UnattendedCallsTest, EveryObjectAndEveryListedNodeAnswersItsIntrospection) {
    const QString paper = OpenPaper();
    const QString view = PaperView(paper);
    ASSERT_TRUE(view.startsWith(paper + QStringLiteral("/View/"))) << view.toStdString();
    for (const QString& path : {APPLICATION, paper, view}) {
        const QString xml = Introspect(path);
        EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.freedesktop.DBus.Properties\">")))
            << path.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.freedesktop.DBus.Introspectable\">")))
            << path.toStdString();
    }
    // The nodes lead to the objects.
    EXPECT_TRUE(Introspect(QStringLiteral("/Document"))
                    .contains(QStringLiteral("<node name=\"") + paper.section(QLatin1Char('/'), 2, 2) +
                              QStringLiteral("\"/>")));
    EXPECT_TRUE(Introspect(paper).contains(QStringLiteral("<node name=\"View\"/>")));
    // section counts the fields between slashes, and the leading slash makes field 0 empty. In a
    // path such as /Document/3/View/7 field 2 is 3 and field 4 is 7, the node names that the
    // parents have to list.
    EXPECT_TRUE(
        Introspect(paper + QStringLiteral("/View"))
            .contains(QStringLiteral("<node name=\"") + view.section(QLatin1Char('/'), 4, 4) + QStringLiteral("\"/>")));
    // A path below a living document that belongs to no object is answered with an error, not with
    // an empty node.
    EXPECT_EQ(m_editor
                  ->Call(paper + QStringLiteral("/Nothing"), QStringLiteral("org.freedesktop.DBus.Introspectable"),
                         QStringLiteral("Introspect"))
                  .errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    // A generic client walks the whole tree without an error.
    QProcess walk;
    walk.start(QStringLiteral("gdbus"),
               {QStringLiteral("introspect"), QStringLiteral("--recurse"), QStringLiteral("--address"),
                m_editor->GetAddress(), QStringLiteral("--dest"), QStringLiteral("org.tesvik.Editor"),
                QStringLiteral("--object-path"), QStringLiteral("/")});
    // Also false when gdbus could not be started, so the test needs that tool on the machine.
    ASSERT_TRUE(walk.waitForFinished(30000));
    const QString printed = QString::fromUtf8(walk.readAllStandardOutput());
    EXPECT_EQ(walk.exitCode(), 0);
    // Standard error has to be empty as well as the exit code 0, so a complaint about a single
    // node is noticed.
    EXPECT_EQ(QString::fromUtf8(walk.readAllStandardError()), QString());
    // Shows that the recursion got down to a view and did not stop at the upper nodes.
    EXPECT_TRUE(printed.contains(QStringLiteral("interface org.tesvik.Editor.View")));
}

TEST_F(UnattendedCallsTest, FourClientsReadingAtOnceAreAllAnswered) {
    enum : int { CLIENTS = 4, READS = 250 };
    QElapsedTimer clock;
    clock.start();
    // 4 clients with 250 reads each must give 1000 answers; a single error or empty text lowers
    // the count and fails the test.
    EXPECT_EQ(CEditorOnBus::ReadAtOnce(m_editor->GetAddress(), CLIENTS, READS, APPLICATION, APPLICATION_INTERFACE,
                                       QStringLiteral("FullName")),
              CLIENTS * READS);
    EXPECT_LT(clock.elapsed(), 30000);
}
