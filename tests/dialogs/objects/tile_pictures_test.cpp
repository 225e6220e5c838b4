/*
 * Opens object dialogs that hold tile pickers and checks that no tile is left blank. Both tests
 * put a callback in m_answer that runs while a dialog is open, collects the blank tiles through
 * EmptyTiles and TileHasInk, and answers Rejected. The result starts out as "not opened", so a
 * dialog that did not run the callback fails the comparison just as a blank tile does.
 */
#include "object_dialogs_fixture.h"

#include "dialogs/controls/tile_picker.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"

#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Whether some pixel inside the tile, clear of its button frame, is dark: the tile's picture was drawn.
bool TileHasInk(CTilePicker& picker, int tile) {
    const QImage shot = picker.grab().toImage();
    // QRect::right() and bottom() are the last pixels inside, hence the <= in the loops. A 24 by
    // 24 tile at 0,0 is searched from 2 to 19 both ways.
    const QRect inside = picker.TileRect(tile).adjusted(2, 2, -4, -4);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                return true;
    return false;
}

// The tiles of each picker of the dialog that show nothing, as "picker:tile".
std::vector<std::string> EmptyTiles(QDialog& dialog, std::initializer_list<int> pickers, int tiles) {
    // The dialog must be shown and its pending events handled first, so that the grab sees pickers
    // that are laid out.
    dialog.show();
    QCoreApplication::processEvents();
    std::vector<std::string> empty;
    for (int id : pickers) {
        auto* picker = Control<CTilePicker>(dialog, id);
        if (!picker) {
            // A missing picker becomes an entry of its own; skipped silently, it would look like a
            // picker without blank tiles.
            empty.push_back(std::to_string(id) + ": no picker");
            continue;
        }
        for (int tile = 0; tile < tiles; ++tile)
            if (!TileHasInk(*picker, tile))
                empty.push_back(std::to_string(id) + ":" + std::to_string(tile));
    }
    return empty;
}

TEST_F(ObjectDialogsTest, EveryTileOfTheRadicalAndDelimiterPickersShowsItsPicture) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> empty = {"not opened"};
    m_answer = [&](QDialog& dialog) {
        empty = EmptyTiles(dialog, {6204}, 2);
        return static_cast<int>(QDialog::Rejected);
    };
    CCommandMessage radical(CMD_RADICAL_PROPERTIES, nullptr);
    radical.SetUnsigned(0, 1);
    view->ExecuteRequest(radical);
    EXPECT_EQ(empty, std::vector<std::string>{}) << "radical";

    // The first dialog has emptied the list, so the marker is set again; otherwise a second dialog
    // that failed to open would pass.
    empty = {"not opened"};
    m_answer = [&](QDialog& dialog) {
        empty = EmptyTiles(dialog, {6204, 6205}, 23);
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_GENERALIZED_FRACTION));
    EXPECT_EQ(empty, std::vector<std::string>{}) << "generalized fraction";
}

TEST_F(ObjectDialogsTest, EveryTileOfTheOperatorDecorationAndAccentPickersShowsItsPicture) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::pair<int, int>> pickers;
    };
    CCommandMessage accent(CMD_CHARACTER_PROPERTIES, nullptr);
    accent.SetUnsigned(0, 1);
    accent.SetWideString(1, u"a", 1);
    accent.SetUnsigned(2, 1);
    const std::vector<Case> cases = {
        {"big operator", [&] { view->GetCommands().Run(ID_INSERT_BIG_OPERATOR); }, {{6204, 18}}},
        {"decoration", [&] { view->GetCommands().Run(ID_INSERT_DECORATION); }, {{6204, 14}}},
        {"accent", [&] { view->ExecuteRequest(accent); }, {{6204, 14}, {6205, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> empty = {"not opened"};
        m_answer = [&](QDialog& dialog) {
            // Results are appended here, one call for each picker because their tile counts
            // differ, so the "not opened" marker has to go first.
            empty.clear();
            for (const auto& [picker, tiles] : c.pickers)
                for (const std::string& tile : EmptyTiles(dialog, {picker}, tiles))
                    empty.push_back(tile);
            return static_cast<int>(QDialog::Rejected);
        };
        c.open();
        EXPECT_EQ(empty, std::vector<std::string>{}) << c.what;
    }
}

} // namespace
