# The Debian package of the release build (scripts/package.sh):
#   cpack --config <build>/CPackConfig.cmake -B <folder>
# It holds what `cmake --install` puts under a prefix, installed at /usr. Its
# Depends come from the program's shared libraries (dpkg-shlibdeps), and it
# carries no maintainer scripts: the desktop entry, MIME and icon caches are
# refreshed by the triggers that desktop-file-utils, shared-mime-info and the
# icon cache tool hold on the folders the package fills.
#
# Only a build that links the project's libraries statically is packaged: an
# instrumented or LARKFEN_SHARED build runs from its build folder's shared
# objects, which no package holds, so it gets no package configuration and
# cpack refuses it for the want of one.
if(NOT LARKFEN_LIBRARY_TYPE STREQUAL "STATIC")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkfen)
set(CPACK_PACKAGE_VERSION ${LARKFEN_VERSION})
set(CPACK_PACKAGE_VENDOR QORVA)
set(CPACK_PACKAGE_CONTACT "${LARKFEN_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://qorva.com/)
# The summary and the long description of the AppStream metadata.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restore photographs: remove scratches, dust, stains and objects")
set(CPACK_PACKAGE_DESCRIPTION "Larkfen restores photographs. Mark scratches, dust, stains or whole
objects with a few strokes and the retouching filter fills the marked areas
from the rest of the image. It opens camera raw files, TIFF, JPEG, PNG, BMP
and layered documents; Linear Retouch, Spot Remover, Patch Tool, Clone Stamp
and the Varisel Brush retouch directly; marks are saved to and read from a
strokes file and applied to a whole folder in a batch; the view, saving and
printing are colour-managed.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The release build keeps full debug information for a user's backtrace in
# the build folder; the package holds the program without it.
set(CPACK_STRIP_FILES ON)
# The desktop entry names the program by its installed path, which the
# install computes from the prefix: the prefix must be /usr while the files go
# to the package's staging folder (DESTDIR), not the staging folder itself.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Every install rule is of the default component, and the package installs
# that component by name: an install writes the list of what it installed to
# the build folder, and an install of all components would write it over the
# install_manifest.txt of the user's own `cmake --install`, the list that
# uninstalls it, with the paths of the package's files under /usr.
get_cmake_property(install_components COMPONENTS)
if(NOT install_components STREQUAL "Unspecified")
  message(FATAL_ERROR "The package installs the default component only, but the install rules name: ${install_components}")
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

include(CPack)
