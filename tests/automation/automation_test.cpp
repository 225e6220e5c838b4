/*
 * Drives the running program over D-Bus the way an automation client does and checks what its
 * objects answer. The fixture has started the program, and m_editor carries the calls. Object
 * paths come out of the replies: the application hands out a collection, the collection's Open
 * hands out a document, and the next calls go to those paths. After a change the tests ask the
 * program again, or read the file on disk, instead of relying on the reply alone. Refusals are
 * told apart by their D-Bus error names.
 */
#include "automation/automation_fixture.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QVariantMap>
#include <ostream>
#include <pwd.h>
#include <unistd.h>

// Texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

TEST_F(AutomationTest, TheApplicationAnswersItsNameItsWindowAndNewCollections) {
    EXPECT_EQ(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Name")).toString(),
              QStringLiteral("Corvanta"));
    const QVariant path = m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Path"));
    // An invalid value would turn into an empty text as well, so the check below could not tell a
    // missing answer from an empty path.
    EXPECT_TRUE(path.isValid());
    EXPECT_EQ(path.toString(), QString());
    // The positions are truncated toward zero.
    for (const auto& [set, expected] : {std::pair{10.9, 10.0}, std::pair{-0.5, 0.0}}) {
        EXPECT_EQ(m_editor->Set(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Left"), set).type(),
                  QDBusMessage::ReplyMessage);
        // 10.9 reads back as 10 and -0.5 as 0, where rounding to the nearest number would make 11
        // of the first and rounding down would make -1 of the second.
        EXPECT_EQ(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Left")).toDouble(), expected)
            << set;
    }
    // No document: the empty VARIANT, which is the null object.
    const QVariant active = m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("ActiveDocument"));
    // The value is wrapped twice: the property holds a variant, and that one holds the object
    // path. D-Bus has no null path, so "/" stands for no object.
    EXPECT_EQ(PathOf(active.value<QDBusVariant>().variant()), NULL_OBJECT);
    const QString first = Documents();
    // Asking for the property again makes another collection object, so two paths may differ
    // although both lead to the same documents.
    const QString second = Documents();
    EXPECT_TRUE(first.startsWith(QStringLiteral("/Documents/")));
    EXPECT_NE(first, second);
    // Dispatch id 11 is Name, and 0 reads it too.
    for (int dispid : {0, 11}) {
        // The arguments of the invoked member travel as one list, which is empty because reading a
        // property takes none.
        const QDBusMessage invoked = m_editor->Call(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Invoke"),
                                                    {dispid, QVariant::fromValue(QVariantList())});
        ASSERT_EQ(invoked.type(), QDBusMessage::ReplyMessage) << invoked.errorMessage().toStdString();
        EXPECT_EQ(invoked.arguments().at(0).value<QDBusVariant>().variant().toString(), QStringLiteral("Corvanta"));
    }
    // A read-only property is not set; the error carries the set-not-supported text.
    const QDBusMessage refused =
        m_editor->Set(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Name"), QStringLiteral("Other"));
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("Unable to set a read-only property."));
    // No document was opened in this test, so nothing answers at this path. A document that is
    // closed but still held gives the error DocumentGone instead.
    EXPECT_EQ(m_editor->Call(QStringLiteral("/Document/7"), DOCUMENT_INTERFACE, QStringLiteral("FileSave")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(AutomationTest, AnOpenedPaperIsFoundByPositionAndByItsExactTitleAndCounted) {
    const QString collection = Documents();
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/"))) << paper.toStdString();
    EXPECT_EQ(DocumentProperty(paper, "Name").toString(), QStringLiteral("paper.tex"));
    EXPECT_EQ(DocumentProperty(paper, "Path").toString(), QString::fromStdString(Path("paper.tex")));
    EXPECT_EQ(DocumentProperty(paper, "FullName").toString(), QString::fromStdString(Path("paper.tex")));
    EXPECT_EQ(DocumentProperty(paper, "ReadOnly").toBool(), false);
    EXPECT_EQ(Count(), 1);
    // The title is made different from the file name paper.tex, so the lookup by text below can
    // succeed through the title alone.
    ASSERT_EQ(m_editor->Set(paper, DOCUMENT_INTERFACE, QStringLiteral("Title"), QStringLiteral("paper")).type(),
              QDBusMessage::ReplyMessage);
    // Positions start at 1 and may come as an int or a short, while the floating-point 1.0 is not
    // taken for a position. A text must match the title in upper and lower case too. What is not
    // found yields the null object and not an error.
    const struct {
        QVariant index;
        QString expected;
    } cases[] = {
        {1, paper},
        {QVariant::fromValue(short(1)), paper},
        {0, NULL_OBJECT},
        {-1, NULL_OBJECT},
        {2, NULL_OBJECT},
        {QStringLiteral("paper"), paper},
        {QStringLiteral("Paper"), NULL_OBJECT},
        {1.0, NULL_OBJECT},
    };
    for (const auto& row : cases) {
        // Item takes a variant, so the index is wrapped to reach the program with its own type: a
        // short stays a short, and 1.0 stays a double.
        const QDBusMessage item = m_editor->Call(collection, DOCUMENTS_INTERFACE, QStringLiteral("Item"),
                                                 {QVariant::fromValue(QDBusVariant(row.index))});
        EXPECT_EQ(PathOf(item), row.expected) << row.index.toString().toStdString();
    }
}

TEST_F(AutomationTest, AClosedDocumentAnswersAsDeletedAndRefusesToSave) {
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/")));
    ASSERT_EQ(m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("FileCloseNoPrompt")).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(Count(), 0);
    // The client still holds the object, so it goes on answering after its document is closed.
    // Reading a property gives a fixed substitute, whereas the file commands below are refused
    // with an error.
    EXPECT_EQ(DocumentProperty(paper, "Name").toString(), QStringLiteral("__Document Deleted"));
    EXPECT_EQ(DocumentProperty(paper, "Path").toString(), QString());
    EXPECT_EQ(DocumentProperty(paper, "Saved").toBool(), true);
    for (const char* member : {"FileSave", "FileClose", "FileCloseNoPrompt"})
        EXPECT_EQ(m_editor->Call(paper, DOCUMENT_INTERFACE, QString::fromLatin1(member)).errorName(),
                  QStringLiteral("org.tesvik.Editor.Error.DocumentGone"))
            << member;
    // Released by its only client, the object goes.
    m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("Release"));
    // The error changes from DocumentGone to UnknownObject, which shows that the path itself is no
    // longer served.
    EXPECT_EQ(m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("FileSave")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(AutomationTest, SaveAsWritesTheDocumentUnderItsNewName) {
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/")));
    const QString copy = QString::fromStdString(Path("copy.tex"));
    const QDBusMessage saved = m_editor->Call(paper, DOCUMENT_INTERFACE, QStringLiteral("FileSaveAs"), {copy, false});
    ASSERT_EQ(saved.type(), QDBusMessage::ReplyMessage) << saved.errorMessage().toStdString();
    EXPECT_NE(ReadFile("copy.tex").find("Hello automation."), std::string::npos);
    // The object stays the same and follows the document to its new file; the client needs no new
    // path.
    EXPECT_EQ(DocumentProperty(paper, "Path").toString(), copy);
    EXPECT_EQ(DocumentProperty(paper, "Name").toString(), QStringLiteral("copy.tex"));
}

TEST_F(AutomationTest, AHiddenDocumentGoesWithItsClientAndAVisibleOneStays) {
    // Declared outside the block because this document is asked for again after its client has
    // left.
    QString visible;
    {
        // The client's connection closes when the last handle of it goes.
        QDBusConnection other = QDBusConnection::connectToBus(m_editor->GetAddress(), QStringLiteral("leaving-client"));
        ASSERT_TRUE(other.isConnected());
        // The factory's document starts hidden, and Open below yields a visible one. Both are
        // obtained through the same connection, so visibility is what decides their fate when it
        // closes.
        const QDBusMessage hidden =
            CEditorOnBus::Call(other, QStringLiteral("/Factory"), FACTORY_INTERFACE, QStringLiteral("CreateDocument"));
        ASSERT_TRUE(PathOf(hidden).startsWith(QStringLiteral("/Document/"))) << hidden.errorMessage().toStdString();
        // Asked through the fixture's connection, which did not create the document: an object
        // made for one client answers another as well.
        EXPECT_EQ(m_editor->Get(PathOf(hidden), DOCUMENT_INTERFACE, QStringLiteral("Visible")).toBool(), false);
        const QDBusMessage documents =
            CEditorOnBus::Call(other, APPLICATION, QStringLiteral("org.freedesktop.DBus.Properties"),
                               QStringLiteral("Get"), {APPLICATION_INTERFACE, QStringLiteral("Documents")});
        const QString collection = PathOf(documents.arguments().value(0).value<QDBusVariant>().variant());
        visible = PathOf(CEditorOnBus::Call(other, collection, DOCUMENTS_INTERFACE, QStringLiteral("Open"),
                                            {QString::fromStdString(Path("paper.tex")), QString()}));
        ASSERT_TRUE(visible.startsWith(QStringLiteral("/Document/")));
        EXPECT_EQ(Count(), 2);
        // This drops the handle that Qt keeps under the name. The variable still holds the
        // connection, which therefore closes at the end of the block, after the count of 2 was
        // read.
        QDBusConnection::disconnectFromBus(QStringLiteral("leaving-client"));
    }
    EXPECT_TRUE(WaitForCount(1));
    // A count of 1 could be just a stop on the way to 0. The pause gives a wrong closing of the
    // visible document time to show.
    QThread::msleep(200);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DocumentProperty(visible, "Name").toString(), QStringLiteral("paper.tex"));
}

TEST_F(AutomationTest, WrongArgumentsAndOtherUsersChangeNothing) {
    const QString collection = Documents();
    // A number stands where the file name belongs. The call is refused for its argument types, and
    // the count shows that no document came of it.
    const QDBusMessage wrong = m_editor->Call(collection, DOCUMENTS_INTERFACE, QStringLiteral("Open"), {42, QString()});
    EXPECT_EQ(wrong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(Count(), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's call needs root to start it";
    // The call of another user, through the desktop's own client.
    QProcess call;
    // setpriv switches to the user and group 65534 and then runs gdbus, which connects to the
    // test's bus by its address. The fixture opened the test folder to other users for this, so
    // the call gets as far as the program's own refusal.
    call.start(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                QStringLiteral("gdbus"), QStringLiteral("call"), QStringLiteral("--address"), m_editor->GetAddress(),
                QStringLiteral("--dest"), QStringLiteral("org.tesvik.Editor"), QStringLiteral("--object-path"),
                collection, QStringLiteral("--method"), QStringLiteral("org.tesvik.Editor.Documents.Open"),
                QString::fromStdString(Path("paper.tex")), QString()});
    ASSERT_TRUE(call.waitForFinished(30000));
    EXPECT_NE(call.exitCode(), 0);
    // A nonzero exit code would also come from setpriv failing to run gdbus, so the refusal is
    // recognized by its error name in the output.
    EXPECT_TRUE(call.readAllStandardError().contains("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(Count(), 0);
    // A refused call must not take the program down with it.
    EXPECT_TRUE(m_editor->IsProgramRunning());
}

TEST_F(AutomationTest, WithoutTheUserTheProgramEndsWhenClientsHoldNoObject) {
    // Takes the application object and gives it back, so that the program passes through the
    // moment at which clients hold nothing. ASSERT_EQ leaves the lambda only: after a failed
    // creation the release is skipped, but the test itself goes on.
    const auto createAndRelease = [this] {
        const QDBusMessage created =
            m_editor->Call(QStringLiteral("/Factory"), FACTORY_INTERFACE, QStringLiteral("CreateApplication"));
        ASSERT_EQ(PathOf(created), APPLICATION);
        m_editor->Call(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Release"));
    };
    ASSERT_EQ(m_editor->Set(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("UserControl"), true).type(),
              QDBusMessage::ReplyMessage);
    createAndRelease();
    // While the user has control, the release of the last object does not end the program, so this
    // wait is expected to run out.
    EXPECT_FALSE(m_editor->WaitForProgramEnd(1000));
    // The same running program is switched over, so the difference in the outcome comes from
    // UserControl alone.
    ASSERT_EQ(m_editor->Set(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("UserControl"), false).type(),
              QDBusMessage::ReplyMessage);
    createAndRelease();
    EXPECT_TRUE(m_editor->WaitForProgramEnd(20000));
}

TEST_F(AutomationTest, TheStoredTextsStartAsTheUsersAndReadBackWhatAClientSet) {
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/"))) << paper.toStdString();
    // The author is the account's full name, else its login name.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // The account's field is a list divided by commas with the full name in front: "Full Name,Room
    // 5,," gives "Full Name". It may be null, or hold no name before the first comma, and then the
    // login name is expected.
    QString author = QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "").section(u',', 0, 0).trimmed();
    if (author.isEmpty())
        author = QString::fromLocal8Bit(account->pw_name);
    EXPECT_EQ(DocumentProperty(paper, "Author").toString(), author);
    EXPECT_EQ(DocumentProperty(paper, "Comments").toString(), QString());
    EXPECT_EQ(DocumentProperty(paper, "Keywords").toString(), QString());
    EXPECT_EQ(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("DefaultFilePath")).toString(),
              QString());
    // No text of the objects' samples is left anywhere.
    for (const auto& [path, interfaceName] :
         {std::pair{APPLICATION, APPLICATION_INTERFACE}, std::pair{paper, DOCUMENT_INTERFACE}}) {
        const QDBusMessage all = m_editor->Call(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                QStringLiteral("GetAll"), {interfaceName});
        ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
        // The map arrives still packed as a D-Bus argument, and qdbus_cast unpacks it into names
        // and values.
        const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().at(0));
        // With an empty map the loop below would pass without having looked at anything.
        EXPECT_FALSE(properties.isEmpty());
        for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
            const QString text = property.value().toString();
            for (const char* sample : {"Varnholt", "Hmmm", "c:\\"})
                EXPECT_FALSE(text.contains(QLatin1String(sample))) << property.key().toStdString();
        }
    }
    // What a client sets reads back, through every Document object.
    const struct {
        const char* name;
        QString path;
        QString interfaceName;
    } stores[] = {{"Author", paper, DOCUMENT_INTERFACE},
                  {"Comments", paper, DOCUMENT_INTERFACE},
                  {"Keywords", paper, DOCUMENT_INTERFACE},
                  {"DefaultFilePath", APPLICATION, APPLICATION_INTERFACE}};
    for (const auto& store : stores) {
        // The text differs from the starting values checked above, so a set that is answered but
        // ignored cannot pass.
        const QString value = QStringLiteral("Set by a client: ") + QLatin1String(store.name);
        ASSERT_EQ(m_editor->Set(store.path, store.interfaceName, QLatin1String(store.name), value).type(),
                  QDBusMessage::ReplyMessage)
            << store.name;
        EXPECT_EQ(m_editor->Get(store.path, store.interfaceName, QLatin1String(store.name)).toString(), value)
            << store.name;
    }
}
