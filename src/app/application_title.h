#pragma once

// The application's title: it names the program's single-instance socket, its desktop files and its MIME types.
inline constexpr const char* APPLICATION_TITLE = "tesvik";
