#pragma once

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_ids.h"

// Groups of function codes that the readers, parsers and writers of function applications treat alike.

// The editor's named functions are keywords from arccos on, in the order of their function codes from 8000 on.
enum : int { FUNCTION_KEYWORD_OFFSET = static_cast<int>(KEYWORD_ARCCOS) - 8000 };

inline bool IsUnitCode(int code) {
    return code >= 20500 && code <= 23207;
}

// Celsius, Fahrenheit and kelvin: the units the temperature conversion knows.
inline bool IsTemperatureUnit(int code) {
    return code >= 21800 && code <= 21802;
}

// The user's function names typed in the function-name and operator-name forms.
inline bool IsUserNameCode(int code) {
    return code == KEYWORD_FUNC || code == KEYWORD_LIMFUNC;
}

// Laplace and Fourier transforms and their inverses, the Fourier cosine and sine transforms.
inline bool IsTransformCode(int code) {
    return (code >= 8514 && code <= 8517) || code == 8527 || code == 8528;
}

// Probability distributions: their parameters travel in the application's `extra` row.
inline bool IsStatisticsCode(int code) {
    return code >= 8200 && code <= 8238;
}

// The distributions whose parameters follow the argument.
inline bool IsTrailingParameterCode(int code) {
    return code == 8205 || code == 8207 || (code >= 8212 && code <= 8214) || (code >= 8221 && code <= 8223);
}

// Bessel I, K, J and Y: the subscript is the order.
inline bool IsBesselCode(int code) {
    return code >= 8502 && code <= 8505;
}

// Curl, divergence, gradient and Laplacian.
inline bool IsNablaCode(int code) {
    return (code >= 11010 && code <= 11012) || code == 11035;
}

inline bool IsProductCode(int code) {
    return code == 11013 || code == 11014;
}

// The linear-algebra package's functions.
inline bool IsLinearAlgebraCode(int code) {
    return code >= 8081 && code <= 8088;
}

// A user option of the session; 0 without one.
inline int ApplyUserSetting(const CConversionContext& context, int option) {
    return context.Options().Session ? context.Options().Session->GetUserSetting(option, nullptr) : 0;
}

// User options: parenthesise every argument; a logarithm without base is decimal; read I, J, K, Y as Bessel
// functions.
enum : int { OPTION_ENCLOSE_ARGUMENTS = 4, OPTION_DECIMAL_LOG = 6, OPTION_BESSEL_LETTERS = 7 };

// The argument style of a known code (0 enclosed, 1 may follow, 2 none), with the user's choice to parenthesise
// every argument.
inline int ArgumentStyleOfCode(int code, const CConversionContext& context) {
    const int group = FunctionCodeGroup(code);
    if (group == 1 && ApplyUserSetting(context, OPTION_ENCLOSE_ARGUMENTS))
        return 0;
    return group;
}
