# platform (floor 1): the services under everything else: the Dialogs service (and the Qt dialogs of
# the real window), printing, the FTP client, the file version block, signatures, shell open,
# regional formats, file names, texts, the diagnostic log. Includes no other folder of src.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegionalFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FtpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Firma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiagnosticLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NombreDeArchivo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texto.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShellOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtSpanish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Printing.cpp
)
