/*
 * Maps a kind number to a new concrete display item that the caller owns, or null when unknown.
 */
#include "editing/block_line.h"
#include "editing/display_list.h"
#include "editing/para_block.h"

std::unique_ptr<CDisplayItem> CDisplayList::CreateItem(int kind) {
    switch (kind) {
    case DISPLAY_BLOCK:
        return std::make_unique<CParaBlock>();
    case DISPLAY_LINE:
        return std::make_unique<CBlockLine>();
    default:
        return nullptr;
    }
}
