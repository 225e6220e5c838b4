#pragma once

#include "view/menu_commands.h"

// The Insert menu's commands that the view runs (the rest build their own command message): each object command
// opens the object's dialog without a request, and the table commands insert rows or columns.
class CInsertMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::INSERT;
    using CMenuCommands::CMenuCommands;

    void InsertFence(unsigned command);
    void InsertBigOperator(unsigned command);
    void InsertMatrix(unsigned command);
    void InsertTable(unsigned command);
    void InsertFunction(unsigned command);
    void InsertFunctionPanel(unsigned command);
    void InsertHorizontalSpace(unsigned command);
    void InsertVerticalSpace(unsigned command);
    void InsertRule(unsigned command);
    void InsertBreak(unsigned command);
    void InsertGeneralizedFraction(unsigned command);
    void InsertLabel(unsigned command);
    void InsertDecoration(unsigned command);
    void InsertTexCommand(unsigned command);
    void InsertFormula(unsigned command);
    void InsertLink(unsigned command);
    void InsertExternalCall(unsigned command);
    void InsertKeyField(unsigned command);
    void InsertIndexEntry(unsigned command);
    void InsertKeyOptionField(unsigned command);
    void InsertCitation(unsigned command);
    void InsertTexButton(unsigned command);
    // A citation is asked in the key-pair dialog, or in the key field's.
    bool CanInsertCitation(unsigned command) const;
    void InsertBibliography(unsigned command);
    void InsertSubdocument(unsigned command);
    void InsertRows(unsigned command);
    void InsertColumns(unsigned command);

private:
    // Mode 1 inserts rows, 0 columns, into the matrix or table at the caret.
    void InsertRowsOrColumns(int mode);
};
