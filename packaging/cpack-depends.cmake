# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it built the package: a package without Depends would
# install and then fail to start, so it is removed and cpack fails.
find_program(PLOSKVAR_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(COMMAND ${PLOSKVAR_DPKG_DEB} -f ${deb} Depends
                  OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT depends MATCHES "libc6")
    file(REMOVE ${deb})
    message(FATAL_ERROR "cpack: ${deb} came out without its library dependencies (Depends: '${depends}')")
  endif()
endforeach()
