/*
 * Edits the ruling lines of the selected cells one style at a time. The boxes show which sides
 * carry the style on show; clicks change only the box states and set m_pending. ApplyStyle moves
 * these states into m_new, and it must run before another style is shown or the answer is sent.
 * ShowStyle works the other way, deriving the box states from m_new and m_current. The preview
 * asks DrawnStyle for each side, so it shows clicks that are not applied yet.
 */
#include "dialogs/properties/table_lines_page.h"

#include "app/program_resources.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/properties/table_answer.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kLinesChange = 3;
constexpr int kDouble = 2;
constexpr int kBoxCount = 6;
const QColor kGuideGrey(128, 128, 128);

// State 1 is a line chosen on this page, 2 one the cells already have, 0 neither.
Qt::CheckState StateOf(int state) {
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The preview: guides at a quarter and three quarters, the box between them with each side in its drawn style.
class CLinesPreview : public QWidget {
public:
    explicit CLinesPreview(const CTableLinesPg& page) : QWidget(nullptr), m_page(page) { setMinimumSize(120, 100); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
        const int w = width();
        const int h = height();
        const int x1 = w / 4;
        const int x2 = 3 * w / 4;
        const int y1 = h / 4;
        const int y2 = 3 * h / 4;
        painter.setPen(QPen(kGuideGrey, 1));
        painter.drawLine(x1, 0, x1, h);
        painter.drawLine(x2, 0, x2, h);
        painter.drawLine(0, y1, w, y1);
        painter.drawLine(0, y2, w, y2);
        painter.setPen(QPen(Qt::black, 2));
        // Each side with the direction that moves it inside the box, for the second line of a double one.
        const struct {
            int side;
            QLine line;
            QPoint inward;
        } sides[] = {{CTableLinesPg::LEFT, QLine(x1, y1, x1, y2), QPoint(3, 0)},
                     {CTableLinesPg::RIGHT, QLine(x2, y1, x2, y2), QPoint(-3, 0)},
                     {CTableLinesPg::TOP, QLine(x1, y1, x2, y1), QPoint(0, 3)},
                     {CTableLinesPg::BOTTOM, QLine(x1, y2, x2, y2), QPoint(0, -3)}};
        for (const auto& s : sides) {
            const int style = m_page.DrawnStyle(s.side);
            // Styles 0 and -1 draw nothing. A double line adds a copy moved 3 pixels inward, so
            // the left side is drawn at x1 and x1 + 3.
            if (style >= 1)
                painter.drawLine(s.line);
            if (style >= kDouble)
                painter.drawLine(s.line.translated(s.inward));
        }
    }

private:
    const CTableLinesPg& m_page;
};

} // namespace

CTableLinesPg::CTableLinesPg(const CCommandMessage& request, CTesvikView& view)
    : CZJPropertyPage(TEMPLATE_ID, STRING_TABLE_LINES_PAGE), m_request(request), m_view(view) {}

CTableLinesPg::~CTableLinesPg() = default;

// Converts a side in box order (left, right, top, bottom) to its place in the record (left, top,
// right, bottom): RIGHT, 1, becomes 2. m_sides and m_touched are indexed by side, m_current and
// m_new by record place, so code that uses both must convert.
int CTableLinesPg::RecordIndex(int side) {
    static constexpr int kIndex[4] = {0, 2, 1, 3};
    return kIndex[side];
}

void CTableLinesPg::OnInitDialog() {
    const uint16_t* record = nullptr;
    if (m_request.GetPointer(TABLE_LINES_SLOT, record) && record)
        std::copy(record, record + 4, m_current.begin());
    const uint16_t* rect = nullptr;
    // True when the rectangle's first value is 0 and its third equals the low 16 bits of the size.
    // Without a rectangle it stays false, and double horizontal lines remain unavailable.
    if (m_request.GetPointer(TABLE_RECT_SLOT, rect) && rect)
        m_wholeWidth = rect[0] == 0 && rect[2] == (m_request.GetUnsignedOr(TABLE_SIZE_SLOT) & 0xFFFF);

    m_styles = std::make_unique<CChoiceGroup>(this, STRING_LINE_STYLES, STYLE_FIRST_ID);
    const QStringList texts = ResText(STRING_LINE_SIDES).split('\n');
    std::array<QCheckBox*, kBoxCount> boxes{};
    for (int n = 0; n < kBoxCount; ++n) {
        boxes[static_cast<size_t>(n)] = new QCheckBox(n < texts.size() ? texts[n] : QString(), this);
        boxes[static_cast<size_t>(n)]->setObjectName(QString::number(ALL_ID + n));
        // The inner box, the last one, has only two states, because the page does not show inner
        // lines that the cells already have.
        boxes[static_cast<size_t>(n)]->setTristate(n < kBoxCount - 1);
    }
    m_allBox = boxes[0];
    std::copy(boxes.begin() + 1, boxes.begin() + 5, m_sideBoxes.begin());
    m_innerCheck = boxes[5];
    auto* preview = new CLinesPreview(*this);
    preview->setParent(this);
    preview->setObjectName(QString::number(PREVIEW_ID));
    m_preview = preview;

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_styles->AddTo(*left);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    for (QCheckBox* box : boxes)
        middle->addWidget(box);
    middle->addStretch(1);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addWidget(m_preview, 1);

    m_styles->SetIndex(0);
    m_styles->OnChosen([this](int style) { OnStyle(style); });
    // The boxes take the states this page gives them, not the ones a click would.
    QObject::connect(m_allBox, &QCheckBox::clicked, this, [this] { OnAll(); });
    for (int side = 0; side < 4; ++side)
        QObject::connect(m_sideBoxes[static_cast<size_t>(side)], &QCheckBox::clicked, this,
                         [this, side] { OnSide(side); });
    QObject::connect(m_innerCheck, &QCheckBox::clicked, this, [this] { OnInner(); });
    ShowStyle(0);
}

// Runs after each click because Qt has by then moved the box to its own next state, which may
// differ from the page's. Setting a check state does not emit clicked, so the handlers are not
// entered again.
void CTableLinesPg::ShowBoxes() {
    m_allBox->setCheckState(StateOf(m_all));
    for (int side = 0; side < 4; ++side)
        m_sideBoxes[static_cast<size_t>(side)]->setCheckState(StateOf(m_sides[static_cast<size_t>(side)]));
    m_innerCheck->setCheckState(StateOf(m_innerBox));
    m_preview->update();
}

void CTableLinesPg::ShowStyle(int style) {
    bool all = true;
    bool fromCurrent = false;
    for (int side = 0; side < 4; ++side) {
        const int i = RecordIndex(side);
        const bool fresh = m_new[static_cast<size_t>(i)] == style;
        const bool kept = m_new[static_cast<size_t>(i)] == UNCHANGED && m_current[static_cast<size_t>(i)] == style;
        all = all && (fresh || kept);
        fromCurrent = fromCurrent || kept;
        m_sides[static_cast<size_t>(side)] = fresh ? 1 : kept ? 2 : 0;
    }
    m_all = all ? (fromCurrent ? 2 : 1) : 0;
    // While the all-sides box is on, the four side states are 0. OnSide relies on this when it
    // splits the group again.
    if (all)
        m_sides.fill(0);
    // The inner box starts clear for each style shown.
    m_innerBox = 0;
    // Double horizontal lines need the whole width.
    const bool horizontal = m_wholeWidth || style != kDouble;
    // The all-sides box is included because it would set the top and bottom lines too.
    m_allBox->setEnabled(horizontal);
    m_sideBoxes[TOP]->setEnabled(horizontal);
    m_sideBoxes[BOTTOM]->setEnabled(horizontal);
    m_innerCheck->setEnabled(horizontal);
    ShowBoxes();
}

// Writes the box states for a style into m_new. An all-sides state of 2 writes nothing, as the
// cells already have those lines; the same holds for a single side in state 2.
void CTableLinesPg::ApplyStyle(int style) {
    const auto value = static_cast<uint16_t>(style);
    if (m_all == 1) {
        m_new.fill(value);
    } else if (m_all == 0) {
        for (int side = 0; side < 4; ++side) {
            // A side the user never clicked keeps what it has.
            if ((m_touched & (1u << side)) == 0)
                continue;
            const auto i = static_cast<size_t>(RecordIndex(side));
            uint16_t& line = m_new[i];
            const int state = m_sides[static_cast<size_t>(side)];
            // A box clicked clear takes the side's line of this style away, and only a line of this style.
            const bool hasStyle = line == UNCHANGED ? m_current[i] == value : line == value;
            // With style 1, clearing a left line that is 1 in m_current turns its m_new entry from
            // UNCHANGED to 0. Clearing a box under style 0 changes nothing, since there is no line
            // to take away.
            if (state == 1)
                line = value;
            else if (state == 0 && style != 0 && hasStyle)
                line = 0;
        }
    }
    if (m_innerBox == 1)
        m_inner = style;
    else if (m_innerBox == 0 && m_inner == style)
        m_inner = -1;
}

// The pending clicks belong to the old style, so they are applied before ShowStyle recomputes the
// boxes from m_new; in the other order they would be lost.
void CTableLinesPg::OnStyle(int style) {
    if (m_pending)
        ApplyStyle(m_style);
    if (style != m_style) {
        ShowStyle(style);
        m_style = style;
    }
    m_pending = false;
    ShowBoxes();
}

void CTableLinesPg::OnAll() {
    m_pending = true;
    if (m_all == 0) {
        m_all = 1;
        m_sides.fill(0);
    } else {
        m_all = 0;
    }
    // Every side counts as touched, so that clearing the all-sides box also removes the lines of
    // this style from all four.
    m_touched = 0xF;
    ShowBoxes();
}

void CTableLinesPg::OnSide(int side) {
    int& clicked = m_sides[static_cast<size_t>(side)];
    // Clicking a side while all are on splits the group: the others inherit its state and the
    // clicked one becomes clear. From state 2, clicking LEFT leaves the other three at 2 and LEFT
    // at 0.
    if (m_all != 0) {
        const int others = m_all;
        const int mine = clicked != 0 ? 1 : 0;
        m_sides.fill(others);
        clicked = mine;
        m_all = 0;
    } else {
        clicked = clicked == 0 ? 1 : 0;
        // Ticking the last clear side folds the four back into the all-sides box.
        if (std::all_of(m_sides.begin(), m_sides.end(), [](int state) { return state != 0; })) {
            m_all = 1;
            m_sides.fill(0);
        }
    }
    m_pending = true;
    m_touched |= 1u << side;
    ShowBoxes();
}

void CTableLinesPg::OnInner() {
    m_innerBox = m_innerBox == 1 ? 0 : 1;
    m_pending = true;
    ShowBoxes();
}

int CTableLinesPg::DrawnStyle(int side) const {
    // A ticked inner box draws all four sides in the style on show, whatever their own boxes say.
    if (m_all != 0 || m_innerBox != 0 || m_sides[static_cast<size_t>(side)] != 0)
        return m_style;
    const size_t i = static_cast<size_t>(RecordIndex(side));
    const int own = m_new[i] == UNCHANGED ? m_current[i] : m_new[i];
    // A side whose box is clear but whose own line has the style on show was just cleared, so it
    // is not drawn even before ApplyStyle runs.
    return own == m_style ? -1 : own;
}

void CTableLinesPg::OnOK() {
    if (!HasWindow())
        return;
    if (m_pending)
        ApplyStyle(m_style);
    CCommandMessage answer = MakeTableAnswer(m_request, kLinesChange);
    // m_new belongs to the page, so the pointer stays valid while the answer is sent.
    answer.SetPointer(TABLE_VALUE_SLOT, m_new.data());
    // Slot 9 tells whether slot 10 holds an inner style. Style 0 is a real choice, which is why -1
    // marks that none was made.
    answer.SetUnsigned(9, m_inner >= 0 ? 1u : 0u);
    if (m_inner >= 0)
        answer.SetUnsigned(10, static_cast<unsigned>(m_inner));
    SendTableAnswer(m_view, answer);
}
