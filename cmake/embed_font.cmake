# Turns the pixel-art font (assets/font.txt) into C++ data for the text service.
# Usage: cmake -DIN=font.txt -DOUT=font_data.cpp -P embed_font.cmake
#
# The source holds one block per printable ASCII character, in order from 32 to 126:
# a line "char CODE SHOWN", then eight rows of eight pixels, "#" lit and "." dark.
# Blank lines and lines starting with "# " are comments.

if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "embed_font.cmake needs -DIN=<font.txt> -DOUT=<font_data.cpp>")
endif()

file(READ "${IN}" content)
# List-special characters in the shown glyph names must not split or join lines.
string(REPLACE "\\" "/" content "${content}")
string(REPLACE ";" ":" content "${content}")
string(REPLACE "[" "(" content "${content}")
string(REPLACE "]" ")" content "${content}")
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(expected 32)
set(rows_left 0)
set(line_number 0)
set(body "")
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(rows_left GREATER 0)
    if(NOT line MATCHES "^[.#][.#][.#][.#][.#][.#][.#][.#]$")
      message(FATAL_ERROR "${IN}:${line_number}: expected a row of 8 pixels ('#' or '.')")
    endif()
    set(value 0)
    foreach(i RANGE 7)
      string(SUBSTRING "${line}" ${i} 1 pixel)
      math(EXPR value "${value} * 2")
      if(pixel STREQUAL "#")
        math(EXPR value "${value} + 1")
      endif()
    endforeach()
    math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND body "${value}")
    math(EXPR rows_left "${rows_left} - 1")
    if(rows_left EQUAL 0)
      string(APPEND body "}},\n")
    else()
      string(APPEND body ", ")
    endif()
  elseif(line MATCHES "^char ([0-9]+)( |$)")
    if(NOT CMAKE_MATCH_1 EQUAL expected)
      message(FATAL_ERROR "${IN}:${line_number}: expected the block of character ${expected}")
    endif()
    string(APPEND body "    {{")
    math(EXPR expected "${expected} + 1")
    set(rows_left 8)
  elseif(NOT line STREQUAL "" AND NOT line MATCHES "^#( |$)")
    message(FATAL_ERROR "${IN}:${line_number}: not a comment, a 'char' line or a pixel row")
  endif()
endforeach()
if(rows_left GREATER 0 OR NOT expected EQUAL 127)
  message(FATAL_ERROR "${IN}: the font must hold all 95 characters from 32 to 126")
endif()

file(WRITE "${OUT}.tmp" "// Generated from assets/font.txt by cmake/embed_font.cmake; do not edit.
#include \"services/font_data.h\"

namespace seaward {

const std::array<std::array<std::uint8_t, 8>, kFontCount> kFontGlyphs = {{
${body}}};

}  // namespace seaward
")
file(RENAME "${OUT}.tmp" "${OUT}")
