/*
 * Rewrites a parsed command tree from the bottom up, so that a series nested in lists or in other
 * calls is adjusted too.
 */
#include "mupad_series_orders.h"

#include <cstring>
#include <giac/config.h>
#include <giac/giac.h>

giac::gen WithGiacSeriesOrders(const giac::gen& command) {
    if (command.type == giac::_VECT) {
        giac::vecteur items;
        items.reserve(command._VECTptr->size());
        for (const giac::gen& item : *command._VECTptr)
            items.push_back(WithGiacSeriesOrders(item));
        return giac::gen(items, command.subtype);
    }
    // Numbers, names and other leaves hold no call and go back unchanged.
    if (command.type != giac::_SYMB)
        return command;
    giac::gen arguments = WithGiacSeriesOrders(command._SYMBptr->feuille);
    const bool series = command.is_symb_of_sommet(giac::at_series);
    const bool taylor = std::strcmp(command._SYMBptr->sommet.ptr()->s, "taylor") == 0;
    if ((series || taylor) && arguments.type == giac::_VECT) {
        // Edited in place: the recursion has just built this list, so the caller's command is not
        // touched.
        giac::vecteur& parts = *arguments._VECTptr;
        // An order of 6 becomes 5 and a symbolic n becomes n-1; integers below 2 stay.
        if (parts.size() == 3 && !(parts[2].type == giac::_INT_ && parts[2].val < 2))
            parts[2] = parts[2] - 1;
        if (taylor && parts.size() == 2)
            return giac::symbolic(giac::at_series, arguments);
    }
    return giac::symbolic(command._SYMBptr->sommet, arguments);
}
