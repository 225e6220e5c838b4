#pragma once

#include "view/menu_commands.h"

// The File menu's commands that the view runs: material moved between the document and files, printing, and the
// document's information.
class CFileMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::FILE;
    using CMenuCommands::CMenuCommands;

    void InsertFile(unsigned command);
    void InsertFragment(unsigned command);
    void SaveFragment(unsigned command);
    void ImportPicture(unsigned command);
    void ExportPicture(unsigned command);
    // Pictures go in and out through the graphics manager; frames of imported pictures need their constructor too.
    bool CanImportPicture(unsigned command) const;
    bool CanExportPicture(unsigned command) const;
    void PageSetup(unsigned command);
    void Print(unsigned command);
    void PrintDirect(unsigned command);
    void PrintPreview(unsigned command);
    // The document information sheet: a change marks the document modified.
    void DocumentInfo(unsigned command);
    // The document's sheets need the document window's document.
    bool CanSetUpPage(unsigned command) const;
    bool CanEditDocumentInfo(unsigned command) const;
};
