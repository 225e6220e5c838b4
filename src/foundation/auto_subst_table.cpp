#include "foundation/auto_subst_table.h"

CAutoSubstTable* g_AutoSubst = nullptr;
CByteBuffer g_AutoSubstIndex;
unsigned char g_AutoSubstOff = 0;
