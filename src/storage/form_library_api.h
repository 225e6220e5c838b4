/* The interface between the program and a form-processing library: plain C, shared by the binding that loads the
 * library with dlopen and by the library. The library exports the six entries below by these names (entry n is the
 * function of the n-th name of FORM_LIBRARY_ENTRY_NAMES). A submission is a handle the library makes; the texts it
 * hands out are NUL-terminated and stay valid until the next call on the same handle. */
#ifndef TESVIK_FORM_LIBRARY_API_H
#define TESVIK_FORM_LIBRARY_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FORM_LIBRARY_EXPORT __attribute__((visibility("default")))
#else
#define FORM_LIBRARY_EXPORT
#endif

enum { FORM_LIBRARY_ENTRY_COUNT = 6 };

/* Statuses: 0 the submission succeeded; every failure is one of 1 to 12. 8 and 9 are faults of the library itself
 * (the program shows them as a library that lacks a part or does not load); the others are shown with their number
 * and the error text. */
enum {
    FORM_STATUS_OK = 0,
    FORM_STATUS_BAD_REQUEST = 1,     /* the method is neither GET nor POST, or the action is no address */
    FORM_STATUS_REFUSED_ADDRESS = 2, /* the action is not an http or https address */
    FORM_STATUS_NO_HOST = 3,         /* the server's name could not be resolved */
    FORM_STATUS_NO_CONNECTION = 4,   /* the server could not be reached */
    FORM_STATUS_TIMED_OUT = 5,       /* the reply did not come within the time allowed */
    FORM_STATUS_HTTP_ERROR = 6,      /* the server answered with an error status (400 and up) */
    FORM_STATUS_TOO_LARGE = 7,       /* the reply is larger than allowed */
    FORM_STATUS_MISUSED = 8,         /* the library was called out of order */
    FORM_STATUS_NOT_STARTED = 9,     /* the library's transport could not be started */
    FORM_STATUS_TRANSFER = 10,       /* sending or receiving failed */
    FORM_STATUS_SECURE = 11,         /* a secure connection could not be made */
    FORM_STATUS_OTHER = 12           /* any other failure */
};

/* 1: opens a submission of the method ("GET" or "POST") to the action's address; the options text holds blank
 * separated settings ("timeout=seconds", "max-reply=bytes"). 0 on failure; the status of handle 0 then tells why. */
FORM_LIBRARY_EXPORT intptr_t FormOpen(const char* method, const char* action, const char* options);
/* 2: adds a field of the submission. */
FORM_LIBRARY_EXPORT void FormAddField(intptr_t handle, const char* name, const char* value);
/* 3: sends the submission (on the first call) and answers the reply as a text; empty on failure. */
FORM_LIBRARY_EXPORT const char* FormAnswer(intptr_t handle);
/* 4: 0 when the submission succeeded, else the failure's status; for handle 0, the last failed open's. */
FORM_LIBRARY_EXPORT int32_t FormStatus(intptr_t handle);
/* 5: a text describing the failure; for handle 0, the last failed open's. */
FORM_LIBRARY_EXPORT const char* FormErrorText(intptr_t handle);
/* 6: frees the submission; handle 0 does nothing. */
FORM_LIBRARY_EXPORT void FormClose(intptr_t handle);

typedef intptr_t (*FormOpenEntry)(const char*, const char*, const char*);
typedef void (*FormAddFieldEntry)(intptr_t, const char*, const char*);
typedef const char* (*FormAnswerEntry)(intptr_t);
typedef int32_t (*FormStatusEntry)(intptr_t);
typedef const char* (*FormErrorTextEntry)(intptr_t);
typedef void (*FormCloseEntry)(intptr_t);

#define FORM_LIBRARY_ENTRY_NAMES                                                                                       \
    { "FormOpen", "FormAddField", "FormAnswer", "FormStatus", "FormErrorText", "FormClose" }

#ifdef __cplusplus
}
#endif

#endif
