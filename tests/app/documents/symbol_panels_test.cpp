#include "documents_fixture.h"

#include "app/main_frame.h"
#include "app/panel_chooser_bar.h"
#include "app/symbol_panel.h"
#include "app/symbol_panel_tables.h"
#include "app/symbol_strip.h"
#include "view/document_view_factory.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QTest>

namespace {

// The symbol panels of the program's main frame, clicked as a person clicks them, over documents opened as the
// program opens them; what a click inserts is read back from the saved file.
class SymbolPanelsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    CSymbolPanel& Panel(int panel) const { return *Frame().GetSymbolPanel(panel); }
    QAction& ChooserButton(int panel) const {
        return *Frame().GetPanelChooserBar()->GetButton(SymbolPanelSpec(panel).chooserCommand);
    }
    // Opens a document of the one paragraph "Some text." with the caret at its start; its view has the keyboard.
    CTesvikDoc* OpenText(const std::string& name) {
        WriteFile("docs/" + name, Latex());
        CTesvikDoc* document = Open("docs/" + name);
        if (document != nullptr)
            FocusedView(*document);
        return document;
    }
    std::string Saved(CTesvikDoc& document, const std::string& name) {
        document.OnFileSave();
        return ReadFile("docs/" + name);
    }
    // A click on a panel's button, the panel opened from its chooser first when it is closed.
    void ClickButton(int panel, int index) {
        if (!Panel(panel).IsPanelVisible())
            Frame().TogglePanel(panel);
        ASSERT_NE(Panel(panel).GetButton(index), nullptr) << index;
        QTest::mouseClick(Panel(panel).GetButton(index), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    bool Run(unsigned command) {
        const bool ran = m_app->GetCommandRoute().Execute(command);
        QCoreApplication::processEvents();
        return ran;
    }
};

// What the characters of a panel's buttons are, by the Part's own examples.
TEST_F(SymbolPanelsTest, ButtonsClickedInsertTheCharactersOfTheirPanelsTable) {
    const struct {
        int panel;
        int index;
        char16_t code;
    } cases[] = {
        {PANEL_LATIN_EXTENDED, 32, 0x0104}, {PANEL_LATIN_EXTENDED, 33, 0x0114}, {PANEL_LATIN_EXTENDED, 81, 0x011A},
        {PANEL_LATIN1, 0, 0x00A0},          {PANEL_LATIN1, 1, 0x00B0},          {PANEL_LATIN1, 95, 0x00FF},
        {PANEL_ARROWS, 10, 0x21CC},         {PANEL_ARROWS, 34, 0x21CC},         {PANEL_GREEK, 0, 0x03B1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << test.panel << " button " << test.index);
        EXPECT_EQ(PanelSymbolAt(test.panel, test.index), test.code);
        // The click's file and the file with the character inserted by its code are the same.
        CTesvikDoc* clicked = OpenText("clicked.tex");
        ASSERT_NE(clicked, nullptr);
        ClickButton(test.panel, test.index);
        EXPECT_EQ(Panel(test.panel).GetClickedIndex(), test.index);
        const std::string viaPanel = Saved(*clicked, "clicked.tex");
        clicked->OnCloseDocument();
        CTesvikDoc* typed = OpenText("typed.tex");
        ASSERT_NE(typed, nullptr);
        Frame().InsertSymbol(test.code);
        const std::string viaCode = Saved(*typed, "typed.tex");
        typed->OnCloseDocument();
        EXPECT_NE(viaPanel, Latex()) << "the click inserted something";
        EXPECT_EQ(viaPanel, viaCode);
    }
}

TEST_F(SymbolPanelsTest, EveryPanelHasACharacterForEachButtonAndNoneBeyond) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        const CSymbolPanelSpec& spec = SymbolPanelSpec(panel);
        EXPECT_EQ(spec.buttons.size(), spec.symbols.size()) << spec.barId;
        EXPECT_EQ(Panel(panel).GetButtonCount(), static_cast<int>(spec.buttons.size())) << spec.barId;
        EXPECT_EQ(PanelSymbolAt(panel, -1), 0) << spec.barId;
        EXPECT_EQ(PanelSymbolAt(panel, static_cast<int>(spec.symbols.size())), 0) << spec.barId;
    }
}

TEST_F(SymbolPanelsTest, InsertedGreekLettersAreSavedAsTheirCommands) {
    CTesvikDoc* document = OpenText("a.tex");
    ASSERT_NE(document, nullptr);
    ClickButton(PANEL_GREEK, 0);
    ClickButton(PANEL_GREEK, 1);
    const std::string saved = Saved(*document, "a.tex");
    EXPECT_NE(saved.find("\\alpha"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\\beta"), std::string::npos) << saved;
    EXPECT_LT(saved.find("\\beta"), saved.find("Some text.")) << saved;
}

TEST_F(SymbolPanelsTest, AFixedSymbolCommandIgnoresThePanelsChoiceAndTheInsertCommandRepeatsIt) {
    CTesvikDoc* first = OpenText("a.tex");
    ASSERT_NE(first, nullptr);
    // Delta chosen on the panel, then pi by its own command, then the panel's choice again.
    ClickButton(PANEL_GREEK, 3);
    EXPECT_TRUE(Run(9078));
    EXPECT_TRUE(Run(6622));
    const std::string saved = Saved(*first, "a.tex");
    const size_t delta = saved.find("\\delta");
    const size_t pi = saved.find("\\pi");
    ASSERT_NE(delta, std::string::npos) << saved;
    ASSERT_NE(pi, std::string::npos) << saved;
    EXPECT_LT(delta, pi);
    EXPECT_NE(saved.find("\\delta", pi), std::string::npos) << "6622 inserts the last choice: " << saved;

    // Another document's view sends the same symbol for the same command: the choice is the panel's.
    CTesvikDoc* second = OpenText("b.tex");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Run(6622));
    EXPECT_TRUE(Run(9078));
    const std::string other = Saved(*second, "b.tex");
    EXPECT_NE(other.find("\\delta"), std::string::npos) << other;
    EXPECT_NE(other.find("\\pi"), std::string::npos) << other;
}

TEST_F(SymbolPanelsTest, APressBesideTheButtonsChoosesNothingAndTheInsertCommandThenInsertsNothing) {
    CTesvikDoc* document = OpenText("a.tex");
    ASSERT_NE(document, nullptr);
    CSymbolPanel& panel = Panel(PANEL_GREEK);
    QWidget* grid = panel.GetButton(0)->parentWidget();
    const QSize button = panel.GetButtonSize();
    const int border = CSymbolPanel::kBorder;
    // The Greek panel's last row holds two of its four places: its fourth place is empty; the panel's border lies
    // around the buttons.
    const struct {
        const char* name;
        QWidget* widget;
        QPoint point;
    } presses[] = {
        {"empty place", grid, QPoint(button.width() * 3 + button.width() / 2, grid->height() - button.height() / 2)},
        {"top left border", &panel, QPoint(border / 2, border / 2)},
        {"bottom border", &panel, QPoint(panel.width() / 2, panel.height() - 1 - border / 2)},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        // A symbol chosen and inserted (which closes the panel), the panel opened again.
        ClickButton(PANEL_GREEK, 2);
        ASSERT_EQ(panel.GetClickedIndex(), 2);
        Frame().TogglePanel(PANEL_GREEK);
        const std::string before = Saved(*document, "a.tex");
        ASSERT_EQ(press.widget->childAt(press.point), nullptr);
        QTest::mousePress(press.widget, Qt::LeftButton, Qt::NoModifier, press.point);
        QTest::mouseRelease(press.widget, Qt::LeftButton, Qt::NoModifier, press.point);
        EXPECT_EQ(panel.GetClickedIndex(), -1);
        EXPECT_TRUE(Run(6622));
        EXPECT_EQ(Saved(*document, "a.tex"), before) << "nothing is inserted for no choice";
    }
}

TEST_F(SymbolPanelsTest, APressOnASeparatorAndAReleaseElsewhereLeaveNoChoice) {
    const CSymbolPanelSpec& greek = SymbolPanelSpec(PANEL_GREEK);
    CSymbolPanelSpec spec = greek;
    spec.buttons = {9062, 0, 9063};
    spec.symbols = {0x03B1, 0, 0x03B2};
    auto* panel = new CSymbolPanel;
    panel->Create(&Frame(), spec, QStringLiteral("Test"), false);
    panel->ShowAt(QPoint(10, 10));
    QTest::mousePress(panel->GetButton(0), Qt::LeftButton);
    QTest::mouseRelease(panel->GetButton(0), Qt::LeftButton);
    EXPECT_EQ(panel->GetClickedIndex(), 0);
    EXPECT_EQ(panel->GetButton(1), nullptr) << "a separator is no button";
    QWidget* grid = panel->GetButton(0)->parentWidget();
    QWidget* separator = grid->childAt(QPoint(panel->GetButtonSize().width() * 3 / 2, 2));
    ASSERT_NE(separator, nullptr);
    QTest::mousePress(separator, Qt::LeftButton);
    QTest::mouseRelease(panel->GetButton(2), Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    EXPECT_EQ(panel->GetClickedIndex(), -1);
    delete panel->GetFloatingFrame();
}

TEST_F(SymbolPanelsTest, WithoutADocumentAClickAndAnInsertionDoNothing) {
    ClickButton(PANEL_GREEK, 0);
    EXPECT_EQ(Panel(PANEL_GREEK).GetClickedIndex(), 0);
    EXPECT_FALSE(Run(6622)) << "no view takes the panel commands";
    Frame().InsertGreekSymbol(0xFFFF);
    Frame().InsertSymbol(0x03B1);
    Frame().InsertSymbol(0);
    EXPECT_TRUE(Documents().GetDocuments().empty());
}

TEST_F(SymbolPanelsTest, SetColumnsWrapsExactlyTheButtonsWhoseIndexPlusOneIsAMultiple) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        CSymbolPanel& symbols = Panel(panel);
        for (const int columns : {1, 3, 4, 7, SymbolPanelSpec(panel).columns}) {
            symbols.SetColumns(columns);
            for (int i = 0; i < symbols.GetButtonCount(); ++i)
                ASSERT_EQ(symbols.IsWrapped(i), (i + 1) % columns == 0) << panel << " " << columns << " " << i;
        }
    }
}

TEST_F(SymbolPanelsTest, LargeButtonsOnAndOffKeepEachPanelsColumns) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        CSymbolPanel& symbols = Panel(panel);
        const int columns = SymbolPanelSpec(panel).columns;
        EXPECT_EQ(symbols.GetColumns(), columns);
        const int smallWidth = symbols.GetButton(0)->parentWidget()->sizeHint().width();
        EXPECT_TRUE(symbols.SetLargeButtons(true));
        EXPECT_EQ(symbols.GetButton(0)->size(), CSymbolPanel::kLargeButton);
        EXPECT_EQ(symbols.GetColumns(), columns);
        EXPECT_GT(symbols.GetButton(0)->parentWidget()->sizeHint().width(), smallWidth);
        EXPECT_TRUE(symbols.SetLargeButtons(false));
        EXPECT_EQ(symbols.GetButton(0)->size(), CSymbolPanel::kSmallButton);
        EXPECT_EQ(symbols.GetColumns(), columns);
        EXPECT_EQ(symbols.GetButton(0)->parentWidget()->sizeHint().width(), smallWidth);
        for (int i = 0; i < symbols.GetButtonCount(); ++i)
            ASSERT_EQ(symbols.IsWrapped(i), (i + 1) % columns == 0) << panel << " " << i;
    }
}

TEST_F(SymbolPanelsTest, TheChooserOpensAPanelBelowItsButtonAndAnInsertionClosesItUnlessItWasMoved) {
    CTesvikDoc* document = OpenText("a.tex");
    ASSERT_NE(document, nullptr);
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        EXPECT_FALSE(Panel(panel).IsPanelVisible()) << "every panel starts hidden";
    EXPECT_TRUE(Frame().GetPanelChooserBar()->isHidden()) << "the chooser starts hidden";

    // The chooser command from the menu: the chooser shows and the panel floats below its button.
    EXPECT_TRUE(Run(6613));
    EXPECT_TRUE(Frame().GetPanelChooserBar()->isVisible());
    EXPECT_TRUE(Panel(PANEL_GREEK).IsPanelVisible());
    EXPECT_TRUE(ChooserButton(PANEL_GREEK).isChecked());
    const QPoint below = Frame().GetPanelChooserBar()->GetButtonBottomLeft(6613);
    EXPECT_EQ(Panel(PANEL_GREEK).GetFloatingFrame()->pos(), below);
    EXPECT_GT(below.y(), Frame().GetPanelChooserBar()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(Run(6613));
    EXPECT_FALSE(Panel(PANEL_GREEK).IsPanelVisible()) << "the command again closes it";
    EXPECT_FALSE(ChooserButton(PANEL_GREEK).isChecked());

    // A click on the chooser's button opens it; a click on alpha inserts it and closes the panel.
    QTest::mouseClick(Frame().GetPanelChooserBar()->widgetForAction(&ChooserButton(PANEL_GREEK)), Qt::LeftButton);
    EXPECT_TRUE(Panel(PANEL_GREEK).IsPanelVisible());
    ClickButton(PANEL_GREEK, 0);
    EXPECT_FALSE(Panel(PANEL_GREEK).IsPanelVisible());
    EXPECT_FALSE(ChooserButton(PANEL_GREEK).isChecked());

    // Opened again and moved away, it stays open after beta.
    Frame().TogglePanel(PANEL_GREEK);
    Panel(PANEL_GREEK).GetFloatingFrame()->move(below + QPoint(200, 150));
    ClickButton(PANEL_GREEK, 1);
    EXPECT_TRUE(Panel(PANEL_GREEK).IsPanelVisible());
    EXPECT_TRUE(ChooserButton(PANEL_GREEK).isChecked());
    const std::string saved = Saved(*document, "a.tex");
    EXPECT_NE(saved.find("\\alpha"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\\beta"), std::string::npos) << saved;
}

TEST_F(SymbolPanelsTest, SyncUnchecksTheButtonsOfHiddenPanelsAndTheDefaultLayoutHidesEveryPanel) {
    Frame().TogglePanel(PANEL_ARROWS);
    Frame().TogglePanel(PANEL_DELIMITERS);
    // Hidden behind the chooser's back: its button still shows it open until the buttons are brought in line.
    Panel(PANEL_ARROWS).HidePanel();
    EXPECT_TRUE(ChooserButton(PANEL_ARROWS).isChecked());
    Frame().SyncPanelButtons();
    EXPECT_FALSE(ChooserButton(PANEL_ARROWS).isChecked());
    EXPECT_TRUE(ChooserButton(PANEL_DELIMITERS).isChecked());
    EXPECT_TRUE(Panel(PANEL_DELIMITERS).IsPanelVisible());

    Frame().HideSymbolPanels();
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        EXPECT_FALSE(Panel(panel).IsPanelVisible()) << panel;
        EXPECT_FALSE(ChooserButton(panel).isChecked()) << panel;
    }
}

// The program's own private symbols inserted as a click inserts them, saved and opened again: one that no face draws
// and no control word names is saved as the objects' own code, which LaTeX does not know, and is not offered.
TEST_F(SymbolPanelsTest, PrivateSymbolsAreOfferedOnlyWhenTheyCanBeDrawnOrWritten) {
    const struct {
        char16_t code;
        const char* saved;
        bool usable;
    } cases[] = {
        {0x03B1, "$\\alpha $", true},      {0xE042, "\\j ", true},           {0xE000, "$\\U{e000} $", false},
        {0xE0AC, "$\\U{e0ac} $", false}, {0xE04A, "$\\U{e04a} $", false}, {0xE0D6, "$\\U{e0d6} $", false},
        {0xE200, "$\\U{e200} $", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(test.code));
        CTesvikDoc* typed = OpenText("typed.tex");
        ASSERT_NE(typed, nullptr);
        Frame().InsertSymbol(test.code);
        const std::string saved = Saved(*typed, "typed.tex");
        typed->OnCloseDocument();
        EXPECT_EQ(saved, Latex("", std::string(test.saved) + "Some text."));
        // Read back and written again, the file stays as it was.
        WriteFile("docs/again.tex", saved);
        CTesvikDoc* again = Open("docs/again.tex");
        ASSERT_NE(again, nullptr);
        again->SetModifiedFlag(true);
        EXPECT_EQ(Saved(*again, "again.tex"), saved);
        again->OnCloseDocument();
        EXPECT_EQ(SymbolIsUsable(test.code), test.usable);
    }
}

TEST_F(SymbolPanelsTest, ADisabledSymbolsButtonKeepsItsPlaceAndItsClickInsertsNothing) {
    // The Greek panel's sixth button is the private variant epsilon, which the program can neither draw nor write.
    ASSERT_EQ(PanelSymbolAt(PANEL_GREEK, 5), 0xE0AC);
    CTesvikDoc* document = OpenText("a.tex");
    ASSERT_NE(document, nullptr);
    Frame().TogglePanel(PANEL_GREEK);
    m_app->GetCommandRoute().UpdateIdleBars();
    QAbstractButton* button = Panel(PANEL_GREEK).GetButton(5);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(Panel(PANEL_GREEK).GetButton(4)->isEnabled());
    EXPECT_TRUE(Panel(PANEL_GREEK).GetButton(6)->isEnabled());
    EXPECT_EQ(button->pos().x(), Panel(PANEL_GREEK).GetButton(4)->pos().x() + Panel(PANEL_GREEK).GetButtonSize().width());
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("\uE0AC  U+E0AC"));
    EXPECT_FALSE(m_app->GetCommandRoute().QueryState(9067).m_enabled) << "the private epsilon's own command";

    ClickButton(PANEL_GREEK, 5);
    EXPECT_EQ(Panel(PANEL_GREEK).GetClickedIndex(), -1);
    Run(6622);
    Run(9067);
    document->SetModifiedFlag(true);
    EXPECT_EQ(Saved(*document, "a.tex"), Latex()) << "nothing is inserted";
}

TEST_F(SymbolPanelsTest, ButtonPicturesAreTheSymbolsDrawnAndToolTipsNameThem) {
    const QImage strip = SymbolPanelStrip(48).toImage();
    ASSERT_EQ(strip.size(), QSize(30 * kSmallSymbolCell.width(), kSmallSymbolCell.height()));
    EXPECT_EQ(SymbolPanelStrip(83).toImage().size(), QSize(30 * kLargeSymbolCell.width(), kLargeSymbolCell.height()));
    EXPECT_TRUE(SymbolPanelStrip(47).isNull()) << "not a panel's strip";
    // Every cell of the Greek letters holds ink.
    for (int cell = 0; cell < 30; ++cell) {
        if (SymbolPanelSpec(PANEL_GREEK).symbols[static_cast<size_t>(cell)] >= 0xE000)
            continue;
        int ink = 0;
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = cell * kSmallSymbolCell.width(); x < (cell + 1) * kSmallSymbolCell.width(); ++x)
                ink += qAlpha(strip.pixel(x, y)) > 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 4) << cell;
    }
    // Opened, the panels have the markup's names.
    Frame().TogglePanel(PANEL_GREEK);
    Frame().TogglePanel(PANEL_LATIN_EXTENDED);
    EXPECT_EQ(Panel(PANEL_GREEK).GetButton(0)->toolTip(), QString::fromUtf8("\u03B1  \\alpha"));
    EXPECT_EQ(Panel(PANEL_LATIN_EXTENDED).GetButton(32)->toolTip(), QString::fromUtf8("\u0104  U+0104"));
}

} // namespace

