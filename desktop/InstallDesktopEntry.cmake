# Run by cmake --install: writes the desktop entry with the full paths of
# the executable and the icon under the prefix that this install uses (the
# one given with --prefix, else the configured one). Set beforehand:
# ZIRVANO_DESKTOP_TEMPLATE (the .desktop.in) and ZIRVANO_DESKTOP_WORK (a
# folder of the build for the written entry).

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# A value of the entry is a string in which "\" is written "\\".
function(desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec= takes the program as an argument of a command line: quoted when it
# holds anything but plain path characters, with ", `, $ and \ escaped
# inside the quotes, and % written %%; then escaped as a string.
set(exe "${prefix}/brivale")
if(exe MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exe "${exe}")
  set(exe "\"${exe}\"")
endif()
string(REPLACE "%" "%%" exe "${exe}")
desktop_string(ZIRVANO_EXEC "${exe}")
desktop_string(ZIRVANO_ICON "${prefix}/share/icons/hicolor/256x256/apps/zirvano.png")

configure_file("${ZIRVANO_DESKTOP_TEMPLATE}" "${ZIRVANO_DESKTOP_WORK}/zirvano.desktop" @ONLY NEWLINE_STYLE UNIX)
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE FILES "${ZIRVANO_DESKTOP_WORK}/zirvano.desktop")
