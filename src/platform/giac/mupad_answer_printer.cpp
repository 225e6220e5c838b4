/*
 * Prints a Giac expression by walking its tree in Mark, which returns a copy where matrices,
 * remainder terms and directed limits are swapped for placeholder identifiers. Giac prints that
 * copy, and Print then puts the stored texts in place of the names. Entries and arguments inside
 * such a part go through a fresh Printer with its own list, so their texts are complete before the
 * outer part is stored.
 */
#include "mupad_answer_printer.h"

#include <giac/config.h>
#include <giac/giac.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The parts Giac cannot print in MuPAD's forms are put aside under placeholder names, the rest printed by Giac, and
// the placeholders replaced by their texts.
class Printer {
public:
    explicit Printer(giac::context* context) : m_context(context) {}

    std::string Print(const giac::gen& g) {
        std::string text = Mark(g).print(m_context);
        // Later placeholders may hold earlier ones' names inside their texts: replace from the last.
        for (size_t i = m_parts.size(); i-- > 0;) {
            const std::string& name = m_parts[i].first;
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
                text.replace(at, name.size(), m_parts[i].second);
        }
        return text;
    }

private:
    giac::gen Mark(const giac::gen& g) {
        // Has to come before the plain list case, which would leave the matrix in Giac's own form.
        // ckmatrix also vouches for rows of equal length, which Matrix relies on when it takes the
        // column count from the first row.
        if (g.type == giac::_VECT && g.subtype == giac::_MATRIX__VECT && giac::ckmatrix(g))
            return Placeholder(Matrix(*g._VECTptr));
        if (g.type == giac::_VECT) {
            giac::vecteur items;
            for (const giac::gen& item : *g._VECTptr)
                items.push_back(Mark(item));
            // The subtype is carried over because it tells a list from a sequence or a set when
            // Giac prints it.
            return giac::gen(items, g.subtype);
        }
        if (g.type != giac::_SYMB)
            return g;
        const giac::gen& arguments = g._SYMBptr->feuille;
        if (g.is_symb_of_sommet(giac::at_prod) && arguments.type == giac::_VECT) {
            // A series' remainder, T*order_size(x) to Giac: O(T).
            giac::vecteur term;
            for (const giac::gen& factor : *arguments._VECTptr)
                if (!factor.is_symb_of_sommet(giac::at_order_size))
                    term.push_back(factor);
            // A shorter list means an order_size factor was dropped: x^3*order_size(x) keeps one
            // factor of two and becomes O(x^3). Other products go on to the general case below.
            if (term.size() < arguments._VECTptr->size())
                return Placeholder(
                    "O(" +
                    Printer(m_context).Print(term.size() == 1
                                                 ? term.front()
                                                 : giac::symbolic(giac::at_prod, giac::gen(term, giac::_SEQ__VECT))) +
                    ")");
        }
        if (g.is_symb_of_sommet(giac::at_limit) && arguments.type == giac::_VECT) {
            const giac::vecteur& parts = *arguments._VECTptr;
            const giac::gen& direction = parts.back();
            // limit(f, x = a, d) or limit(f, x, a, d), the direction d being -1 or 1.
            const bool equation = parts.size() == 3 && parts[1].is_symb_of_sommet(giac::at_equal);
            // With three arguments the equation is required, since in limit(f, x, 1) the last 1 is
            // the point and not a direction. limit(f, x, 0, 1) prints as limit(f, x = 0, Right).
            if ((equation || parts.size() == 4) && (direction == 1 || direction == -1)) {
                const giac::gen variable = equation ? parts[1]._SYMBptr->feuille[0] : parts[1];
                const giac::gen point = equation ? parts[1]._SYMBptr->feuille[1] : parts[2];
                return Placeholder(DirectedLimit(parts[0], variable, point, direction == 1));
            }
        }
        return giac::symbolic(g._SYMBptr->sommet, Mark(arguments));
    }

    std::string Matrix(const giac::vecteur& rows) {
        const size_t columns = rows.front()._VECTptr->size();
        std::string text = "array(1.." + std::to_string(rows.size()) + ", 1.." + std::to_string(columns);
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < columns; ++j)
                text += ", (" + std::to_string(i + 1) + ", " + std::to_string(j + 1) +
                        ") = " + Printer(m_context).Print((*rows[i]._VECTptr)[j]);
        return text + ")";
    }

    // limit(f, x = a, Left): Giac keeps the direction as -1 or 1.
    std::string DirectedLimit(const giac::gen& function, const giac::gen& variable, const giac::gen& point,
                              bool right) {
        return "limit(" + Printer(m_context).Print(function) + ", " + Printer(m_context).Print(variable) + " = " +
               Printer(m_context).Print(point) + (right ? ", Right)" : ", Left)");
    }

    giac::gen Placeholder(std::string text) {
        // The closing zz marks where the number ends: without it the name of part 1 would also be
        // found inside that of part 10.
        const std::string name = "zzmupadpart" + std::to_string(m_parts.size()) + "zz";
        m_parts.emplace_back(name, std::move(text));
        return giac::identificateur(name);
    }

    giac::context* m_context;
    std::vector<std::pair<std::string, std::string>> m_parts;
};

} // namespace

std::string MupadAnswer(const giac::gen& answer, bool solved, giac::context* context) {
    // An empty list that is not an answer of solve keeps Giac's own form.
    if (solved && answer.type == giac::_VECT && answer._VECTptr->empty())
        return "{}";
    return Printer(context).Print(answer);
}
