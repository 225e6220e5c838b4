#pragma once

class CByteBuffer;
class CPlotRecord;
class CPropertyValue;

// The plot record's own keys of a plot frame's property block: written between the frame's keys and the block's end,
// and read back one by one as the block reader delivers them.

// Appends the record's keys, then each item's, in the block's order; nothing between two keys.
void WritePlotSettings(const CPlotRecord& record, CByteBuffer& out);
// Applies one key to the record (item keys to the item read last, or to the scene and every item read so far for
// the keys that name all). False for a key that is not the record's.
bool ReadPlotSetting(CPlotRecord& record, const CPropertyValue& value);
