# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it builds: the package's dependencies come from
# dpkg-shlibdeps, which looks at the program through `file`. Without either
# cpack would write a package that depends on nothing.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool file dpkg-shlibdeps)
    find_program(PLOSKVAR_HAVE_${tool} ${tool})
    if(NOT PLOSKVAR_HAVE_${tool})
      message(FATAL_ERROR "cpack: ${tool} is missing; scripts/deps.sh package installs it")
    endif()
  endforeach()
endif()
