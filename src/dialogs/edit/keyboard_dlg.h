#pragma once

#include "dialogs/edit/function_key_text.h"

#include <QDialog>

class CDocStyleTable;
class CKeyCaptureEdit;
class CStyleTable;
class CTesvikView;
class QLabel;
class QListWidget;
class QPushButton;

// The tags' function keys: the tags of the style, the combinations bound to the chosen tag, a field that captures a
// new combination, and the buttons that bind it in the style file (kind 0) or for every style (kind 1) or remove
// bindings. A style file that is read-only is written only after the user agreed, and made read-only again when the
// user chose so.
class CKeyboardDlg : public QDialog {
public:
    enum : int { KIND_STYLE = 0, KIND_PROGRAM = 1 };
    enum : int {
        TAGS_ID = 6061,
        BINDINGS_ID = 6062,
        CAPTURE_ID = 6035,
        BIND_STYLE_ID = 6066,
        BIND_PROGRAM_ID = 6067,
        REMOVE_ID = 6064,
        REMOVE_ALL_ID = 6065,
        PROGRAM_TAG_ID = 6017,
        STYLE_TAG_ID = 6018
    };

    CKeyboardDlg(CDocStyleTable& styles, QWidget* parent = nullptr);

    // The view's command: modal over the view.
    static void Open(CStyleTable& styles, CTesvikView& view);

    // A key pressed in the capture field.
    void OnCaptureKey(int key, Qt::KeyboardModifiers modifiers);
    QListWidget& GetTags() { return *m_tags; }
    QListWidget& GetBindings() { return *m_bindings; }
    CKeyCaptureEdit& GetCapture() { return *m_capture; }

private:
    void FillBindings();
    void OnCaptureChanged();
    void OnSelectBinding();
    void Bind(int kind);
    void Remove(bool all);
    CCharString SelectedTag() const;
    QPushButton* AddButton(unsigned text, int id);

    CDocStyleTable& m_styles;
    FunctionKeyWords m_words;
    CCharString m_programSuffix, m_styleSuffix;
    QListWidget* m_tags;
    QListWidget* m_bindings;
    CKeyCaptureEdit* m_capture;
    QLabel* m_styleTag;
    QLabel* m_programTag;
    QPushButton* m_bindStyle = nullptr;
    QPushButton* m_bindProgram = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    QLabel* m_styleLabel = nullptr;
    QLabel* m_programLabel = nullptr;
};
