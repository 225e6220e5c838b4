#pragma once

// The forms in which a function application is written, chosen by its function code: most functions take the
// general form (a name and its call); the codes below have forms of their own in every target language.
enum class ApplyForm {
    GENERAL,
    // A special function no engine computes: the conversion fails.
    NOT_COMPUTED,
    FACTORIAL,
    COMPOSITION,
    // The exponential, of a matrix without a power the matrix exponential.
    EXPONENTIAL,
    // A trigonometric function, whose argument counts radians as 1.
    TRIGONOMETRIC,
    EVALUATION,
    MODULO,
    NORM,
    // The forms of notations that only the editor's markup writes otherwise: a bare argument list, infinity with
    // its sign, a conjugate, the cross and dot products.
    ARGUMENTS_ONLY,
    SIGNED_INFINITY,
    CONJUGATE,
    PRODUCT,
};

// The form of the function code, from the table of the codes that have one of their own.
ApplyForm ApplyFormOf(int code);
