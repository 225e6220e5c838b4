#pragma once

#include "foundation/char_string.h"

// Choice lists: items separated by '|', counted from 0; item 0 is the text before the first '|'.

// Item `index` without white space at its ends; empty when the list has no such item (a negative index included).
CCharString PlotChoiceItem(int index, const char* choices);
// The item `choice` of the id's choice list; empty when the table lacks the id.
CCharString PlotAttributeChoiceText(int id, int choice);
// The number of the first non-empty item that, trimmed, equals the text (untrimmed) without regard to case; -1 when
// none does.
int FindPlotChoice(const char* text, const char* choices);
// FindPlotChoice in the id's choice list; -1 when the table lacks the id.
int PlotAttributeChoiceIndex(int id, const char* text);
