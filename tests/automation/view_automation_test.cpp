/*
 * Drives the editor's View objects over D-Bus and checks what clients see: window visibility and
 * order, zoom limits, typing and computing, enumerators, object lifetime, introspection and speed.
 * The fixture's helpers go from a document to its Views collection and on to one view, whose
 * methods and properties are then used through m_editor. Replies are compared with properties read
 * back or with the saved paper.tex. Two tests also compare the introspection data with the command
 * table, and the test of DefinitionMathPieces calls that function directly, without the fixture.
 */
#include "automation/automation_fixture.h"
#include "automation/definition_pieces.h"
#include "view/command_registry.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// The answer for an object whose window is closed but which a client still holds. After Release
// the path itself is unknown and the bus error is UnknownObject instead.
const QString VIEW_GONE = QStringLiteral("org.tesvik.Editor.Error.ViewGone");

// Needed where a method's argument is itself a VARIANT; a plain QVariant would be sent as the type
// it contains.
QVariant Variant(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}

// The objects of an enumerator's Next, in order.
QStringList Items(const QDBusMessage& reply) {
    QStringList paths;
    if (reply.arguments().isEmpty())
        return paths;
    // The array of variants arrives still packed as a QDBusArgument and is read element by
    // element, each read moving on to the next.
    const QDBusArgument items = reply.arguments().at(0).value<QDBusArgument>();
    items.beginArray();
    while (!items.atEnd()) {
        QDBusVariant item;
        items >> item;
        paths.append(PathOf(item.variant()));
    }
    items.endArray();
    return paths;
}

// The View objects of paper.tex's windows.
class ViewAutomationTest : public AutomationTest {
protected:
    // Reads the Views property again at each call, so a test need not keep the collection's path.
    QString ViewsOf(const QString& document) {
        return PathOf(m_editor->Get(document, DOCUMENT_INTERFACE, QStringLiteral("Views")));
    }
    // The document's view of the place, from 1.
    QString ViewOf(const QString& document, int place) {
        return PathOf(m_editor->Call(ViewsOf(document), VIEWS_INTERFACE, QStringLiteral("Item"), {Variant(place)}));
    }
    // Returns errors as they come, since several tests check the error name of a refused command.
    QDBusMessage Command(const QString& view, const char* member, const QVariantList& arguments = {}) {
        return m_editor->Call(view, VIEW_INTERFACE, QString::fromLatin1(member), arguments);
    }
    QVariant ViewProperty(const QString& view, const char* name) {
        return m_editor->Get(view, VIEW_INTERFACE, QString::fromLatin1(name));
    }
    // The C++ type inside value decides the D-Bus type that is sent, which is why callers convert
    // numbers to short for 16-bit properties.
    QDBusMessage SetViewProperty(const QString& view, const char* name, const QVariant& value) {
        return m_editor->Set(view, VIEW_INTERFACE, QString::fromLatin1(name), value);
    }
    QString ActiveView() {
        return PathOf(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("ActiveView")));
    }
    // A failed read counts as not visible too, so tests first see this return true before they
    // expect false.
    bool MainWindowVisible() {
        return m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Visible")).toBool();
    }
    void ShowMainWindow() {
        // ASSERT leaves only this helper, not the calling test; the failure is recorded and the
        // test goes on.
        ASSERT_EQ(m_editor->Set(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("Visible"), true).type(),
                  QDBusMessage::ReplyMessage);
    }
    // Types the characters into the view, one command each.
    void Type(const QString& view, const QString& text) {
        // Goes through the UTF-16 units of the text, so it suits characters that take a single
        // unit, such as é. A character outside the Basic Multilingual Plane would be split into
        // two commands.
        for (const QChar character : text)
            ASSERT_EQ(Command(view, "InsertChar", {QString(character)}).type(), QDBusMessage::ReplyMessage);
    }
    // The paper as saved by the document's FileSave.
    std::string Saved(const QString& document) {
        // EXPECT because the function returns a value, which ASSERT does not allow. After a failed
        // save the file's earlier text is returned.
        EXPECT_EQ(m_editor->Call(document, DOCUMENT_INTERFACE, QStringLiteral("FileSave")).type(),
                  QDBusMessage::ReplyMessage);
        return ReadFile("paper.tex");
    }
};

} // namespace

// A plain TEST, so no editor or bus is started for it. The first two rows differ by one closing
// "$": with "$b=2$" at the very end the second piece is left out, and with one more character
// behind it both pieces are taken.
TEST(DefinitionMathPieces, TakeTheMathOfTheListingAndEndWhereNoDollarIsLeft) {
    const struct {
        const char* listing;
        const char* pieces;
    } cases[] = {
        // The piece that the last character closes is not taken.
        {"x $a=1$ y $b=2$", "$a=1$"},
        {"x $a=1$ y $b=2$$", "$a=1$$b=2$"},
        {"", ""},
        // Text after the last "$", or none at all, ends the scan instead of running it for ever.
        {"x $a=1$ y", "$a=1$"},
        {"no definitions", ""},
        {"x $a=1$ y $b=2", "$a=1$"},
        {"$a=1$$b=2$ tail", "$a=1$$b=2$"},
    };
    // Prints the listing on failure, because the rows have no names of their own.
    for (const auto& row : cases)
        EXPECT_EQ(DefinitionMathPieces(QByteArray(row.listing)), QByteArray(row.pieces)) << row.listing;
}

TEST_F(ViewAutomationTest, ANewWindowStaysHiddenUntilShownAndCountsAsTheSecondView) {
    const QString paper = OpenPaper();
    ASSERT_TRUE(paper.startsWith(QStringLiteral("/Document/")));
    const QString views = ViewsOf(paper);
    ASSERT_TRUE(views.startsWith(paper + QStringLiteral("/Views/"))) << views.toStdString();
    const QString first = ViewOf(paper, 1);
    // Checked before the path is used, since an empty or foreign path would make the later calls
    // fail for a misleading reason.
    ASSERT_TRUE(first.startsWith(paper + QStringLiteral("/View/"))) << first.toStdString();
    // The same object however met while it is held.
    EXPECT_EQ(ActiveView(), first);
    const QString second =
        PathOf(m_editor->Call(views, VIEWS_INTERFACE, QStringLiteral("Add"), {QStringLiteral("Second window")}));
    ASSERT_TRUE(second.startsWith(paper + QStringLiteral("/View/"))) << second.toStdString();
    EXPECT_NE(second, first);
    EXPECT_EQ(m_editor->Get(views, VIEWS_INTERFACE, QStringLiteral("Count")).toInt(), 2);
    // Item counts from 1 and Index from 0, so the view at place 2 reports Index 1.
    EXPECT_EQ(ViewOf(paper, 2), second);
    EXPECT_EQ(ViewProperty(first, "Index").toInt(), 0);
    EXPECT_EQ(ViewProperty(second, "Index").toInt(), 1);
    EXPECT_EQ(ViewProperty(second, "Name").toString(), QStringLiteral("Second window"));
    EXPECT_EQ(ViewProperty(first, "Visible").toBool(), true);
    EXPECT_EQ(ViewProperty(second, "Visible").toBool(), false);
    // Showing the main window must not bring out the second window with it; only that view's own
    // Show does.
    ShowMainWindow();
    EXPECT_EQ(ViewProperty(second, "Visible").toBool(), false);
    ASSERT_EQ(Command(second, "Show", {false}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ViewProperty(second, "Visible").toBool(), true);
    // Show was given false, so making the window visible did not hand the program over to the
    // user.
    EXPECT_EQ(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("UserControl")).toBool(), false);
}

TEST_F(ViewAutomationTest, ZoomOutsideItsRangeIsIgnoredAndActivationStopsAtEitherEnd) {
    const QString paper = OpenPaper();
    const QString first = ViewOf(paper, 1);
    const QString second =
        PathOf(m_editor->Call(ViewsOf(paper), VIEWS_INTERFACE, QStringLiteral("Add"), {QStringLiteral("Second")}));
    ShowMainWindow();
    ASSERT_EQ(Command(second, "Show", {false}).type(), QDBusMessage::ReplyMessage);

    const int zoom = ViewProperty(first, "WorkingMagnification").toInt();
    // Rules out a failed read, which would give 0 and make the comparisons with the starting zoom
    // meaningless.
    ASSERT_GT(zoom, 0);
    // The rows build on one another: 49 and 401 leave the starting zoom, 50 is taken, 401 then
    // leaves 50, 400 is taken and 49 leaves 400. Both ends, 50 and 400, therefore belong to the
    // range.
    for (const auto& [set, expected] : {std::pair{49, zoom}, std::pair{401, zoom}, std::pair{50, 50},
                                        std::pair{401, 50}, std::pair{400, 400}, std::pair{49, 400}}) {
        // A value out of range still gets a normal reply, so only reading the property back tells
        // whether it was taken.
        ASSERT_EQ(SetViewProperty(first, "WorkingMagnification", QVariant::fromValue(short(set))).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(ViewProperty(first, "WorkingMagnification").toInt(), expected) << set;
    }

    ASSERT_EQ(Command(second, "Activate").type(), QDBusMessage::ReplyMessage);
    // The steps below depend on starting from the second view, so a failure here ends the test.
    ASSERT_EQ(ActiveView(), second);
    // The last view has no next one and the first no previous one: no wrap-around.
    ASSERT_EQ(Command(second, "ActivateNext").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ActiveView(), second);
    ASSERT_EQ(Command(second, "ActivatePrevious").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ActiveView(), first);
    ASSERT_EQ(Command(first, "ActivatePrevious").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ActiveView(), first);
    // The last step moves forward again, which shows that the view stayed where it was because it
    // was the first one and not because activation had stopped working.
    ASSERT_EQ(Command(first, "ActivateNext").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ActiveView(), second);
}

TEST_F(ViewAutomationTest, HidingTheLastWindowHidesTheMainWindowUnlessTheUserHasControl) {
    const QString paper = OpenPaper();
    const QString view = ViewOf(paper, 1);
    ShowMainWindow();
    // The main window must be visible beforehand, or finding it hidden after Hide would prove
    // nothing.
    ASSERT_TRUE(MainWindowVisible());
    ASSERT_EQ(Command(view, "Hide").type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(ViewProperty(view, "Visible").toBool());
    // The document's only window is hidden, so the document no longer counts as visible either.
    EXPECT_FALSE(DocumentProperty(paper, "Visible").toBool());
    EXPECT_FALSE(MainWindowVisible());
    // Show with the user's control brings both back and hands the program to the user.
    ASSERT_EQ(Command(view, "Show", {true}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(MainWindowVisible());
    EXPECT_TRUE(ViewProperty(view, "Visible").toBool());
    EXPECT_TRUE(m_editor->Get(APPLICATION, APPLICATION_INTERFACE, QStringLiteral("UserControl")).toBool());
    // The same Hide as above, but now the user has control: the view is hidden and the main window
    // stays.
    ASSERT_EQ(Command(view, "Hide").type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(ViewProperty(view, "Visible").toBool());
    EXPECT_TRUE(MainWindowVisible());
}

TEST_F(ViewAutomationTest, CommandsTypeAndComputeAsTheKeysDo) {
    const QString paper = OpenPaper();
    const QString view = ViewOf(paper, 1);
    ASSERT_EQ(Command(view, "EndOfDocument").type(), QDBusMessage::ReplyMessage);
    // Switches between text and formula for the characters typed next. The ASSERT inside leaves
    // only the lambda.
    const auto mathMode = [this, &view](bool on) {
        ASSERT_EQ(SetViewProperty(view, "MathMode", on).type(), QDBusMessage::ReplyMessage);
    };
    mathMode(false);
    // A character beyond ASCII is its code point, whatever D-Bus's UTF-8 made of it.
    Type(view, QStringLiteral(" caf\u00e9 "));
    mathMode(true);
    // Typed in math mode, so the characters form a formula that Evaluate can work on at the caret.
    Type(view, QStringLiteral("1+1"));
    // The flag false inserts the answer after the formula; true, for Expand as for Evaluate, puts it in its place.
    const QDBusMessage evaluated = Command(view, "Evaluate", {Variant(false)});
    ASSERT_EQ(evaluated.type(), QDBusMessage::ReplyMessage) << evaluated.errorMessage().toStdString();
    // Goes back to the end of the text before typing on, so the next formula does not depend on
    // where Evaluate left the caret.
    ASSERT_EQ(Command(view, "EndOfDocument").type(), QDBusMessage::ReplyMessage);
    mathMode(false);
    Type(view, QStringLiteral(" "));
    mathMode(true);
    Type(view, QStringLiteral("2+3"));
    const QDBusMessage expanded = Command(view, "Expand", {Variant(true)});
    ASSERT_EQ(expanded.type(), QDBusMessage::ReplyMessage) << expanded.errorMessage().toStdString();
    const std::string saved = Saved(paper);
    // Traces the steps in the file: é is saved as \'e, 1+1 evaluated with false keeps the formula
    // and adds "=\allowbreak 2", and 2+3 expanded with true is replaced by 5.
    EXPECT_NE(saved.find("Hello automation. caf\\'e $1+1=\\allowbreak 2$ $5$"), std::string::npos) << saved;
    // A list the action refuses: Iterates answers false and does nothing; Extrema runs (and refuses) anyway.
    const QDBusMessage iterates = Command(
        view, "Iterates", {QVariant::fromValue(short(-1)), QVariant::fromValue(short(-1)), QStringLiteral("x")});
    // The refusal is an ordinary reply that carries false, not a D-Bus error, so both the type and
    // the value are checked.
    ASSERT_EQ(iterates.type(), QDBusMessage::ReplyMessage) << iterates.errorMessage().toStdString();
    EXPECT_EQ(iterates.arguments().value(0).toBool(), false);
    const QDBusMessage extrema = Command(view, "Extrema", {QVariant::fromValue(short(-1)), QStringLiteral("x")});
    ASSERT_EQ(extrema.type(), QDBusMessage::ReplyMessage) << extrema.errorMessage().toStdString();
    // Extrema has no return value, so its reply looks the same whether or not the action did
    // anything; the file comparison below has to show that.
    EXPECT_TRUE(extrema.arguments().isEmpty());
    // Saves once more and compares with the earlier text, which shows that neither refused command
    // changed the document.
    EXPECT_EQ(Saved(paper), saved);
    // The engine's options, with the engine running: a value the option action refuses leaves it as it was.
    for (const auto& [set, expected] : {std::pair{12, 12}, std::pair{0, 12}, std::pair{1001, 12}, std::pair{20, 20}}) {
        ASSERT_EQ(SetViewProperty(view, "ComputeDigits", QVariant::fromValue(short(set))).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(ViewProperty(view, "ComputeDigits").toInt(), expected) << set;
    }
    // Without definitions there is no math to list.
    const QDBusMessage definitions = Command(view, "ShowDefinitions");
    ASSERT_EQ(definitions.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(definitions.arguments().value(0).toString(), QString());
}

TEST_F(ViewAutomationTest, WrongArgumentsAreRefusedAndAClosedWindowsViewIsGone) {
    const QString paper = OpenPaper();
    const QString first = ViewOf(paper, 1);
    // The flag is a VARIANT: a bare boolean is the wrong signature.
    EXPECT_EQ(Command(first, "Evaluate", {true}).errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // A number where a string is expected is refused and not converted to text.
    EXPECT_EQ(Command(first, "InsertChar", {42}).errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    const QString second =
        PathOf(m_editor->Call(ViewsOf(paper), VIEWS_INTERFACE, QStringLiteral("Add"), {QStringLiteral("Second")}));
    ASSERT_EQ(Command(second, "Close", {false, QString()}).type(), QDBusMessage::ReplyMessage);
    // The client still holds the object, so the path exists and the calls reach it, but its window
    // is closed. Three different kinds of member have to give the same error.
    for (const char* member : {"MoveRight", "Activate", "ShowDefinitions"})
        EXPECT_EQ(Command(second, member).errorName(), VIEW_GONE) << member;
    EXPECT_EQ(m_editor->Get(ViewsOf(paper), VIEWS_INTERFACE, QStringLiteral("Count")).toInt(), 1);
    // Closing the second view leaves the remaining one at the first place.
    EXPECT_EQ(ViewProperty(first, "Index").toInt(), 0);
    // Released by its client, the object goes.
    m_editor->Call(second, VIEW_INTERFACE, QStringLiteral("Release"));
    // The error changes from ViewGone to UnknownObject because the object itself has now left the
    // bus.
    EXPECT_EQ(Command(second, "MoveRight").errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(ViewAutomationTest, EnumeratorsWalkTheDocumentsAndViewsAsTheyStand) {
    // A second document is needed so that the order of the items and a partly filled Next can be
    // seen.
    WriteFile("other.tex", "\\documentclass{article}\n\\begin{document}\nOther.\n\\end{document}\n");
    const QString paper = OpenPaper();
    const QString other = Open("other.tex");
    ASSERT_TRUE(other.startsWith(QStringLiteral("/Document/")));
    const QString enumerator = PathOf(m_editor->Get(Documents(), DOCUMENTS_INTERFACE, QStringLiteral("_NewEnum")));
    ASSERT_TRUE(enumerator.startsWith(QStringLiteral("/Enumerator/"))) << enumerator.toStdString();
    // Next answers two values: the array of objects and a flag that tells whether as many as asked
    // were delivered.
    const auto next = [this](const QString& path, int count) {
        return m_editor->Call(path, ENUMERATOR_INTERFACE, QStringLiteral("Next"), {count});
    };
    // Asks for three of two documents: both come in the order of opening, and the flag is false
    // because one is missing.
    QDBusMessage reply = next(enumerator, 3);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Items(reply), (QStringList{paper, other}));
    EXPECT_EQ(reply.arguments().value(1).toBool(), false);
    // The enumerator now stands at the end, so the list is empty and the flag is false again; this
    // is not an error.
    reply = next(enumerator, 1);
    EXPECT_TRUE(Items(reply).isEmpty());
    EXPECT_EQ(reply.arguments().value(1).toBool(), false);
    ASSERT_EQ(m_editor->Call(enumerator, ENUMERATOR_INTERFACE, QStringLiteral("Reset")).type(),
              QDBusMessage::ReplyMessage);
    reply = next(enumerator, 1);
    EXPECT_EQ(Items(reply), QStringList{paper});
    EXPECT_EQ(reply.arguments().value(1).toBool(), true);
    // A clone goes on from the same place; Skip tells whether it passed over as many as asked.
    const QString clone = PathOf(m_editor->Call(enumerator, ENUMERATOR_INTERFACE, QStringLiteral("Clone")));
    // The original has handed out paper before it was cloned, so the first item of the clone is
    // other. A clone starting from the beginning would give paper.
    EXPECT_EQ(Items(next(clone, 1)), QStringList{other});
    ASSERT_EQ(m_editor->Call(enumerator, ENUMERATOR_INTERFACE, QStringLiteral("Reset")).type(),
              QDBusMessage::ReplyMessage);
    // After the Reset two documents lie ahead: skipping 0 succeeds without moving, skipping 1
    // leaves one, and skipping 5 runs past the end and gives false.
    for (const auto& [count, whole] : {std::pair{0, true}, std::pair{1, true}, std::pair{5, false}})
        EXPECT_EQ(m_editor->Call(enumerator, ENUMERATOR_INTERFACE, QStringLiteral("Skip"), {count})
                      .arguments()
                      .value(0)
                      .toBool(),
                  whole)
            << count;
    // The views' enumerator meets the View object that Item hands out.
    const QString views = PathOf(m_editor->Get(ViewsOf(paper), VIEWS_INTERFACE, QStringLiteral("_NewEnum")));
    // Asks for two while the paper has one window, so the list holds one path, the same that Item
    // returns.
    EXPECT_EQ(Items(next(views, 2)), QStringList{ViewOf(paper, 1)});
}

TEST_F(ViewAutomationTest, TheCommandTableDrivesIntrospectionAndInvoke) {
    const QString paper = OpenPaper();
    const QString view = ViewOf(paper, 1);
    const QDBusMessage introspected =
        m_editor->Call(view, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    // Empty after an error reply, in which case the check for the interface that follows fails.
    const QString xml = introspected.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.tesvik.Editor.View\">")));
    // The View's own interface: the commands, the other methods, Release and Invoke.
    const QString own = xml.section(QStringLiteral("<interface name=\"org.tesvik.Editor.View\">"), 1)
                            .section(QStringLiteral("</interface>"), 0, 0);
    // Only the text between the opening tag of the View interface and the next closing tag is
    // counted, so the methods of Properties and Introspectable stay out. The sum is 196; a new
    // command or method changes one of its terms.
    EXPECT_EQ(own.count(QStringLiteral("<method name=")), 175 + 19 + 2) << xml.toStdString();
    // The letters are D-Bus types: n is a 16-bit integer, s a string and b a boolean. Incoming and
    // outgoing arguments are numbered separately, so a1 occurs in both directions.
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"Iterates\">\n"
                                            "      <arg name=\"a1\" type=\"n\" direction=\"in\"/>\n"
                                            "      <arg name=\"a2\" type=\"n\" direction=\"in\"/>\n"
                                            "      <arg name=\"a3\" type=\"s\" direction=\"in\"/>\n"
                                            "      <arg name=\"a1\" type=\"b\" direction=\"out\"/>\n")));
    // Dispatch id 153 is Iterates, 0 reads the Name.
    const QDBusMessage invoked =
        m_editor->Call(view, VIEW_INTERFACE, QStringLiteral("Invoke"),
                       {153, QVariant::fromValue(QVariantList{QVariant::fromValue(short(-1)),
                                                              QVariant::fromValue(short(-1)), QStringLiteral("x")})});
    // Invoke takes a dispatch id and a list of arguments, and wraps the result in a VARIANT. The
    // values are those that Iterates refuses when called by name, so the same false is expected.
    ASSERT_EQ(invoked.type(), QDBusMessage::ReplyMessage) << invoked.errorMessage().toStdString();
    EXPECT_EQ(invoked.arguments().at(0).value<QDBusVariant>().variant().toBool(), false);
    const QDBusMessage name =
        m_editor->Call(view, VIEW_INTERFACE, QStringLiteral("Invoke"), {0, QVariant::fromValue(QVariantList())});
    // The Name needs no arguments, so the list that goes with id 0 is empty.
    EXPECT_EQ(name.arguments().at(0).value<QDBusVariant>().variant().toString(), QStringLiteral("paper.tex"));
}

TEST_F(ViewAutomationTest, EveryAutomationNameOfTheRegistryIsAMethodOfTheViewObject) {
    const QString paper = OpenPaper();
    const QDBusMessage introspected = m_editor->Call(
        ViewOf(paper, 1), QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    // Cuts out the View interface alone, so that a method of the same name in another interface is
    // not counted.
    const QString own = introspected.arguments()
                            .value(0)
                            .toString()
                            .section(QStringLiteral("<interface name=\"org.tesvik.Editor.View\">"), 1)
                            .section(QStringLiteral("</interface>"), 0, 0);
    // An empty text would make every row below fail; stopping here gives one clear failure
    // instead.
    ASSERT_FALSE(own.isEmpty());
    std::vector<int> dispids;
    // The rows come from the registry built into the test, while the XML comes from the running
    // program, so the two are compared across processes.
    for (const CCommandRow& row : CommandRows()) {
        // A row without an automation name is a command that is not offered over D-Bus.
        if (row.automation.name == nullptr)
            continue;
        dispids.push_back(row.automation.dispid);
        // The closing quote is part of the search text, so Show does not match ShowDefinitions.
        const QString method = QStringLiteral("<method name=\"%1\">").arg(QString::fromLatin1(row.automation.name));
        EXPECT_EQ(own.count(method), 1) << row.automation.name << " of " << CommandName(row.id);
    }
    // The same 175 that the count of the interface's methods uses; both numbers have to change
    // together when a command gains or loses its automation name.
    EXPECT_EQ(dispids.size(), 175u);
    // Sorting puts equal ids next to each other, which is what adjacent_find needs to discover a
    // duplicate.
    std::sort(dispids.begin(), dispids.end());
    EXPECT_EQ(std::adjacent_find(dispids.begin(), dispids.end()), dispids.end()) << "one member for one dispatch id";
}

// Speed: a command's round trip from a second process.
TEST_F(ViewAutomationTest, AMoveRightRoundTripTakesUnderFiveMilliseconds) {
    const QString paper = OpenPaper();
    const QString view = ViewOf(paper, 1);
    std::vector<double> times;
    // Many rounds give a stable middle value; a single measurement could be spoiled by the
    // scheduler.
    for (int i = 0; i < 1000; ++i) {
        // steady_clock does not jump when the system time is set, so no difference can be
        // negative.
        const auto start = std::chrono::steady_clock::now();
        const QDBusMessage reply = Command(view, "MoveRight");
        // The time is taken before the reply is checked, so the check itself is not measured.
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    }
    // Orders only as far as needed: the element at index 500 of 1000 is the one a full sort would
    // put there, the upper of the two middle values. A few slow calls hardly move it, unlike an
    // average.
    std::nth_element(times.begin(), times.begin() + 500, times.end());
    EXPECT_LT(times[500], 5.0);
    // Puts the measured value into the test's result report, so it can be followed even while the
    // limit is kept.
    RecordProperty("MedianMilliseconds", std::to_string(times[500]));
}
