/* The interface between the program and a document style's filter library: plain C, shared by the binding that
 * loads a filter with dlopen and by every filter. A filter exports the eleven entries below by these names (entry n
 * of the table is the function of the n-th name of STYLE_FILTER_ENTRY_NAMES). Every structure a filter hands out
 * lives in the filter's memory and stays valid until the filter's next call; texts carry explicit lengths and need
 * not end in NUL unless a field says so. */
#ifndef TESVIK_STYLE_FILTER_API_H
#define TESVIK_STYLE_FILTER_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define STYLE_FILTER_EXPORT __attribute__((visibility("default")))
#else
#define STYLE_FILTER_EXPORT
#endif

enum {
    STYLE_FILTER_ENTRY_COUNT = 11,
    STYLE_FILTER_PREAMBLE_SLOTS = 64,
    /* The size of the name and text buffers of the next-definition entry. */
    STYLE_FILTER_DEFINITION_BUFFER = 128,
    /* The largest record text a filter hands out. The write entry may be handed a longer one: a paragraph that grew
     * past one record while it was edited is handed whole. */
    STYLE_FILTER_MAX_RECORD = 29998
};

/* Open modes. */
enum { STYLE_FILTER_WRITE = 0, STYLE_FILTER_READ = 1 };

/* Record codes: 0 ends the input, 7777 is a record to skip, 9997 to 9999 are errors; any other a record. */
enum {
    STYLE_FILTER_CODE_END = 0,
    STYLE_FILTER_CODE_RECORD = 1,
    STYLE_FILTER_CODE_SKIP = 7777,
    STYLE_FILTER_CODE_BAD_RECORD = 9997,
    STYLE_FILTER_CODE_READ_FAILED = 9998,
    STYLE_FILTER_CODE_ABORTED = 9999
};

/* Bits of the flags entry. */
enum { STYLE_FILTER_CAN_WRITE = 0x2, STYLE_FILTER_HAS_DEFINITIONS = 0x8, STYLE_FILTER_KEEP_WORKING_COPY = 0x2000 };

/* Answers of the write-record entry. */
enum { STYLE_FILTER_STOP = 0, STYLE_FILTER_WRITTEN = 1, STYLE_FILTER_DEFER = 2, STYLE_FILTER_FLUSH_DEFERRED = 3 };

/* Parts of the part entry: (0, n) begins part n, (n, 0) ends it. */
enum { STYLE_FILTER_PART_ABSTRACT = 1, STYLE_FILTER_PART_MAIN = 2 };

/* A run of bytes. */
typedef struct StyleFilterText {
    const char* text;
    uint32_t length;
} StyleFilterText;

/* One key of a record: its text and its kind. */
typedef struct StyleFilterKeyEntry {
    StyleFilterText text;
    int32_t kind;
} StyleFilterKeyEntry;

/* One record handed out by the next-record entry. The key entries and the input-field texts (the attribute text of
 * one input field each) are arrays of pointers given by their first and one-past-last pointer; a null first pointer
 * means no entries, and a null pointer in an array ends the walk of that array. An empty table name is "MAIN". */
typedef struct StyleFilterRecord {
    int32_t code;
    const StyleFilterKeyEntry* const* keys;
    const StyleFilterKeyEntry* const* keys_end;
    const StyleFilterText* const* fields;
    const StyleFilterText* const* fields_end;
    StyleFilterText record;
    StyleFilterText table;
} StyleFilterRecord;

/* One item of the front matter, a singly linked list in document order. The caption is NUL-terminated. */
typedef struct StyleFilterFrontItem {
    const struct StyleFilterFrontItem* next;
    int32_t kind;
    const char* caption;
    StyleFilterText text;
} StyleFilterFrontItem;

/* The preamble block: one text per slot. A slot may carry a length without a text (the slots whose value is a
 * number: 8, 16 the flags word, 24 the second word, 28, 29, 33, 39, 60), so lengths are signed. */
typedef struct StyleFilterSlot {
    const char* text;
    int32_t length;
} StyleFilterSlot;

typedef struct StyleFilterPreamble {
    StyleFilterSlot slots[STYLE_FILTER_PREAMBLE_SLOTS];
} StyleFilterPreamble;

/* The filter calls this for each picture it meets: (context, picture text, its length). */
typedef int32_t (*StyleFilterPictureCallback)(void* context, const char* picture, intptr_t length);

/* The state block the binding keeps and passes to the open entry; the graphics store fills the first two fields
 * before each open. */
typedef struct StyleFilterState {
    StyleFilterPictureCallback callback;
    void* context;
    int32_t value;
} StyleFilterState;

/* 1: opens the LaTeX file (mode 1 read, 0 write). > 0 success, 0 nothing, < 0 error. */
STYLE_FILTER_EXPORT int32_t StyleFilterOpen(const char* path, const char* data_path, int32_t mode,
                                            const char* style_folder, const char* extra, StyleFilterState* state);
/* 2: the next record; null or code 0 ends the input. */
STYLE_FILTER_EXPORT const StyleFilterRecord* StyleFilterNextRecord(void);
/* 3: writes one record of a part in a pass: 0 stop, 1 written, 2 defer, 3 write the deferred ones now. */
STYLE_FILTER_EXPORT int32_t StyleFilterWriteRecord(const char* record, uint32_t length, int32_t part, int32_t pass);
/* 4: closes the file (reading 1 or 0); the status word goes to the out value. < 0 failure. */
STYLE_FILTER_EXPORT int32_t StyleFilterClose(int32_t reading, int32_t* status);
/* 5: the filter's flags. */
STYLE_FILTER_EXPORT int32_t StyleFilterFlags(void);
/* 6: the definition after the cursor (0 for the first) into the buffers of the given capacity; the next cursor, 0
 * at the end. */
STYLE_FILTER_EXPORT intptr_t StyleFilterNextDefinition(intptr_t cursor, char* name, char* text, int32_t capacity,
                                                       int32_t* number);
/* 7: the preamble block read; 0 when there is none. */
STYLE_FILTER_EXPORT int32_t StyleFilterGetPreamble(const StyleFilterPreamble** preamble);
/* 8: the front matter read, null when there is none. */
STYLE_FILTER_EXPORT const StyleFilterFrontItem* StyleFilterFrontMatter(void);
/* 9: the preamble to write, before the first record. */
STYLE_FILTER_EXPORT int32_t StyleFilterPutPreamble(const StyleFilterPreamble* preamble);
/* 10: (0, n) begins part n, (n, 0) ends it. */
STYLE_FILTER_EXPORT void StyleFilterPart(int32_t begin, int32_t end);
/* 11: present in every filter, never called. */
STYLE_FILTER_EXPORT void StyleFilterReserved(void);

typedef int32_t (*StyleFilterOpenEntry)(const char*, const char*, int32_t, const char*, const char*, StyleFilterState*);
typedef const StyleFilterRecord* (*StyleFilterNextRecordEntry)(void);
typedef int32_t (*StyleFilterWriteRecordEntry)(const char*, uint32_t, int32_t, int32_t);
typedef int32_t (*StyleFilterCloseEntry)(int32_t, int32_t*);
typedef int32_t (*StyleFilterFlagsEntry)(void);
typedef intptr_t (*StyleFilterNextDefinitionEntry)(intptr_t, char*, char*, int32_t, int32_t*);
typedef int32_t (*StyleFilterGetPreambleEntry)(const StyleFilterPreamble**);
typedef const StyleFilterFrontItem* (*StyleFilterFrontMatterEntry)(void);
typedef int32_t (*StyleFilterPutPreambleEntry)(const StyleFilterPreamble*);
typedef void (*StyleFilterPartEntry)(int32_t, int32_t);
typedef void (*StyleFilterReservedEntry)(void);

/* The exported names in entry order, for the binding's lookups. */
#define STYLE_FILTER_ENTRY_NAMES                                                                                       \
    {                                                                                                                  \
        "StyleFilterOpen", "StyleFilterNextRecord", "StyleFilterWriteRecord", "StyleFilterClose", "StyleFilterFlags",  \
            "StyleFilterNextDefinition", "StyleFilterGetPreamble", "StyleFilterFrontMatter", "StyleFilterPutPreamble", \
            "StyleFilterPart", "StyleFilterReserved"                                                                   \
    }

#ifdef __cplusplus
}
#endif

#endif
