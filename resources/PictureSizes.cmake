# Writes the table of every compiled-in picture's width and height, read from the headers of
# the files under pictures/ (PNG: the IHDR chunk; GIF: the logical screen), so that the
# program knows a picture's size without reading its data. A file whose size cannot be read
# fails the build.
#   cmake -DPICTURES=<resources/pictures> -DOUT=<PictureSizes.cpp> -P PictureSizes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT PICTURES OR NOT OUT)
  message(FATAL_ERROR "PICTURES and OUT must be set")
endif()

# Sets <w>/<h> to the size in the header of <file>.
function(picture_size file w h)
  file(READ ${file} head LIMIT 24 HEX)
  string(LENGTH "${head}" len)
  if(len EQUAL 48 AND head MATCHES "^89504e470d0a1a0a........49484452")
    string(SUBSTRING "${head}" 32 8 wx)
    string(SUBSTRING "${head}" 40 8 hx)
    math(EXPR width "0x${wx}")
    math(EXPR height "0x${hx}")
  elseif(len GREATER_EQUAL 20 AND head MATCHES "^474946383[79]61")
    # Little-endian 16-bit width and height after "GIF87a"/"GIF89a".
    string(SUBSTRING "${head}" 12 2 w0)
    string(SUBSTRING "${head}" 14 2 w1)
    string(SUBSTRING "${head}" 16 2 h0)
    string(SUBSTRING "${head}" 18 2 h1)
    math(EXPR width "0x${w1}${w0}")
    math(EXPR height "0x${h1}${h0}")
  else()
    message(FATAL_ERROR "${file}: not a PNG or GIF picture")
  endif()
  if(width LESS 1 OR height LESS 1 OR width GREATER 65535 OR height GREATER 65535)
    message(FATAL_ERROR "${file}: unusable size ${width} x ${height}")
  endif()
  set(${w} ${width} PARENT_SCOPE)
  set(${h} ${height} PARENT_SCOPE)
endfunction()

# The numbered pictures, by id; a PNG is taken before a GIF of the same id, as the store does.
file(GLOB numbered RELATIVE ${PICTURES} ${PICTURES}/*.png ${PICTURES}/*.gif)
set(ids "")
foreach(f IN LISTS numbered)
  if(f MATCHES "^([1-9][0-9]*)\\.(png|gif)$")
    list(APPEND ids ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES ids)
list(SORT ids COMPARE NATURAL)
set(rows "")
foreach(id IN LISTS ids)
  if(EXISTS ${PICTURES}/${id}.png)
    picture_size(${PICTURES}/${id}.png w h)
  else()
    picture_size(${PICTURES}/${id}.gif w h)
  endif()
  string(APPEND rows "    {${id}, ${w}, ${h}},\n")
endforeach()

# The design art, by control name in byte order.
file(GLOB design RELATIVE ${PICTURES}/design ${PICTURES}/design/*.png)
set(names "")
foreach(f IN LISTS design)
  if(f MATCHES "^([A-Za-z][A-Za-z0-9_]*)\\.png$")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT names COMPARE STRING)
set(design_rows "")
foreach(name IN LISTS names)
  picture_size(${PICTURES}/design/${name}.png w h)
  string(APPEND design_rows "    {\"${name}\", ${w}, ${h}},\n")
endforeach()

# An empty list gives an empty table (C++ has no arrays of no elements).
set(numbered_table "{}")
set(design_table "{}")
if(rows)
  set(numbered_table "Numbered")
  set(rows "constexpr NumberedSize Numbered[] = {\n${rows}};\n")
endif()
if(design_rows)
  set(design_table "Design")
  set(design_rows "constexpr DesignSize Design[] = {\n${design_rows}};\n")
endif()
set(text "// Made by PictureSizes.cmake from the picture files at build time; do not edit.
#include \"PictureSizes.h\"

namespace cpq::pictures {
namespace {
${rows}${design_rows}} // namespace

std::span<const NumberedSize> numberedSizes() { return ${numbered_table}; }
std::span<const DesignSize> designSizes() { return ${design_table}; }

} // namespace cpq::pictures
")
# Rewritten only when it changes, so that nothing is rebuilt for a picture of the same size.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${text}" @ONLY)
