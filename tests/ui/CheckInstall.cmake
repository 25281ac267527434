# Installs the build into a scratch folder and checks the Linux registration: the program,
# its desktop entry (which names the program and the project file type), its icon and the
# shared-mime-info type of .rovan files.
# Arguments: -DBUILD_DIR=... -DSCRATCH=...
file(REMOVE_RECURSE "${SCRATCH}")
set(ENV{DESTDIR} "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr/local
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(root "${SCRATCH}/usr/local")
foreach(path bin/rovan bin/rovan-cli share/man/man1/rovan-cli.1 share/applications/rovan.desktop
             share/icons/hicolor/scalable/apps/rovan.svg share/mime/packages/rovan.xml
             share/doc/Rovan/html/userguide.html share/doc/Rovan/html/guide-statistics.png
             share/rovan/examples/tutorial24.tsp)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ "${root}/share/applications/rovan.desktop" desktop)
foreach(line "Exec=rovan %f" "Icon=rovan" "MimeType=application/x-rovan-project;")
  string(FIND "${desktop}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(READ "${root}/share/mime/packages/rovan.xml" mime)
string(FIND "${mime}" "<glob pattern=\"*.rovan\"/>" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the mime type does not match *.rovan")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
