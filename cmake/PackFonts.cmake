# Run at every build of the browser build (cmake -P): copies the font files that fontconfig
# resolves on this machine for each Liberation face, as the desktop program asks for them,
# into OUT under the names the packed face lookup knows. So the page draws with the very files
# the desktop draws with (Liberation 1.07 from fonts-liberation, or 2.x once fonts-liberation2
# is installed), and a file changes (and the module is linked again) only when fontconfig's
# answer does. The fonts are not ours: COPYRIGHT, beside the module, names the files and carries
# the copyright file of each Debian package they come from, word for word (fonts-liberation's
# 1.07 is under the GPL 2 with a font exception, fonts-liberation2's 2.x under the SIL OFL).
#   cmake -DFC_MATCH=/usr/bin/fc-match -DOUT=DIR -DCOPYRIGHT=FILE -P PackFonts.cmake
set(packed "")
set(packages "")
foreach(family Sans Serif Mono)
  foreach(style Regular Bold Italic BoldItalic)
    # The weights and slants of fontconfig.h that FaceLookup.cpp asks for.
    set(weight 80)
    set(slant 0)
    if(style MATCHES "Bold")
      set(weight 200)
    endif()
    if(style MATCHES "Italic")
      set(slant 100)
    endif()
    execute_process(
      COMMAND ${FC_MATCH} -f "%{family[0]}\n%{file}"
              "Liberation ${family}:weight=${weight}:slant=${slant}:scalable=true"
      OUTPUT_VARIABLE answer RESULT_VARIABLE status)
    string(REPLACE "\n" ";" answer "${answer}")
    list(LENGTH answer fields)
    if(NOT status EQUAL 0 OR NOT fields EQUAL 2)
      message(FATAL_ERROR "fc-match could not resolve Liberation ${family} ${style}")
    endif()
    list(GET answer 0 resolvedFamily)
    list(GET answer 1 file)
    if(NOT resolvedFamily STREQUAL "Liberation ${family}")
      message(FATAL_ERROR "fontconfig has no Liberation ${family} (it offers ${resolvedFamily}, "
                          "${file}): install the Debian package fonts-liberation")
    endif()
    file(COPY_FILE ${file} ${OUT}/Liberation${family}-${style}.ttf ONLY_IF_DIFFERENT)
    file(REAL_PATH ${file} real)
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE status
                    ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(NOT status EQUAL 0 OR owner STREQUAL "" OR
       NOT EXISTS /usr/share/doc/${owner}/copyright)
      message(FATAL_ERROR "${real} (Liberation ${family} ${style}) comes from no Debian package, "
                          "so its licence is unknown: install fonts-liberation")
    endif()
    string(APPEND packed "  Liberation${family}-${style}.ttf: ${real} (${owner})\n")
    list(APPEND packages ${owner})
  endforeach()
endforeach()

list(REMOVE_DUPLICATES packages)
string(CONCAT text "stepper.data packs these font files, as fontconfig resolved them when it was built:\n"
         "${packed}They are not part of Schrittmotor Simulation (see LICENSE) but come under "
         "their own licence")
foreach(package IN LISTS packages)
  file(READ /usr/share/doc/${package}/copyright copyright)
  string(APPEND text ", from /usr/share/doc/${package}/copyright:\n\n${copyright}\n")
endforeach()
file(WRITE ${COPYRIGHT}.new "${text}")
file(COPY_FILE ${COPYRIGHT}.new ${COPYRIGHT} ONLY_IF_DIFFERENT)
file(REMOVE ${COPYRIGHT}.new)
