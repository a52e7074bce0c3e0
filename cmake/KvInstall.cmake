# Where an installation puts things, and the install rules that follow from it.
#
# The program and kestaldb go to bin/, every shared library of the project to a private
# folder (lib/<multiarch>/kestal) that only they look in, the documents to share/kestal. The data
# folder of an installation (data file, Cache.PIC, logs, machine settings) is outside the
# prefix, because the program folder of a package is read-only and shared by every user.
include(GNUInstallDirs)

# Debian keeps an architecture's private libraries under its multiarch folder.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KV_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kestal")
else()
  set(KV_INSTALL_LIBDIR "lib/kestal")
endif()
set(KV_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/kestal")
set(KV_DATA_FOLDER "/var/lib/kestal" CACHE PATH "The data folder of an installed program")

# A new library is picked up by kv_install_project() below, so the build does not grow a
# list that a new floor could be forgotten in. Installs resolve relative to the program:
# executables look in ../${KV_INSTALL_LIBDIR}, libraries beside themselves.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Every target defined in DIR and the folders below it.
function(kv_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    kv_targets_below(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Installs the given executables and every shared library of the product's folders (not
# those of tests/, bench/ or fuzz/), and gathers them under the target `package_parts`,
# which is what the package needs built. Call once, after every add_subdirectory.
function(kv_install_project)
  cmake_parse_arguments(I "" "" "PROGRAMS;FILES_FROM" ${ARGN})
  set(libraries "")
  foreach(dir core platform base brindle tessel quillon kestal tools)
    kv_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
    foreach(t ${targets})
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "SHARED_LIBRARY")
        list(APPEND libraries ${t})
      endif()
    endforeach()
  endforeach()
  set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  # The toolchain links only what a library calls; one that calls nothing of libc itself
  # (kvdesktop) would then not name it, which Debian counts as a broken shared library.
  foreach(t ${libraries})
    target_link_options(${t} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
  endforeach()
  set_target_properties(${I_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/../${KV_INSTALL_LIBDIR}")
  install(TARGETS ${libraries} LIBRARY DESTINATION ${KV_INSTALL_LIBDIR})
  install(TARGETS ${I_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_custom_target(package_parts DEPENDS ${libraries} ${I_PROGRAMS} ${I_FILES_FROM})
  set(KV_INSTALLED_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()
