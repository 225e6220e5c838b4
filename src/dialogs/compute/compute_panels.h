#pragma once

#include "dialogs/compute/compute_panel.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"

#include <cstdint>

class CObjectList;
class QLineEdit;

// The variables panel: what a computation needs to know about its variables, typed as math (a list of variables,
// a substitution, constraints). Its purpose (0-7) picks the heading, the label and the answer's code; for purposes
// 3-7 the answer is the request that opened the panel, completed.
class CComputeVariablesDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6331, HEADING_ID = 6206, FIRST_TEXT = 6227, EXTREMA_TEXTS = 6242 };
    enum : int { PURPOSE_COUNT = 8 };
    CComputeVariablesDlg(CTesvikView& owner, int purpose);

    int32_t Purpose;
    CCommandMessage Answer;

protected:
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;

private:
    // What the answer carries in slot 6, kept while it runs.
    std::unique_ptr<CObjectList> m_list;
};

// Iterating a function from a start value.
class CIteratesDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6337, COUNT_ID = 6036, START_ID = 6037, NUMBER_TEXT = 6174 };
    enum : int { START_LENGTH = 62, DEFAULT_COUNT = 10 };
    explicit CIteratesDlg(CTesvikView& owner);

protected:
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;
    bool FieldsReady() const override;

private:
    CSpinEdit* m_count = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_start = nullptr;
};

// The power series of the selection about the point typed in the pane.
class CPowerSeriesDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6328, ORDER_ID = 6036, MAXIMUM_ORDER = 200 };
    CPowerSeriesDlg(CTesvikView& owner, int32_t order);

protected:
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;

private:
    int32_t m_order;
    CSpinEdit* m_spin = nullptr;
    QLabel* m_label = nullptr;
};

// The basis of the vector operations, typed as a list of names; the panel remembers it in the session.
class CVectorBasisDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6329 };
    explicit CVectorBasisDlg(CTesvikView& owner);

protected:
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;

private:
    CByteBuffer m_records{256};
};

// The commands whose panel is built here, and their opening.
bool IsPanelCommand(unsigned command);
bool OpenCommandPanel(CTesvikView& view, unsigned command);
// The variables panel for a request of the compute road (152-156), which it answers completed.
bool OpenVariablesPanel(CTesvikView& view, const CCommandMessage& request);
