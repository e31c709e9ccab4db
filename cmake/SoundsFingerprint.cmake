# Writes a header naming this build's sounds: a hash of the code that makes them and of the compiler that
# builds it, so the sound cache of one build is never read by another that would make different samples.
#   cmake -DOUTPUT=file.h -DINPUTS="a.cpp|b.h" -DCOMPILER="gcc 12 -O2" -P SoundsFingerprint.cmake
# The inputs come separated by "|", which survives the command line.
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(text "${COMPILER}")
foreach(input ${INPUTS})
    file(SHA256 "${input}" digest)
    string(APPEND text "\n${digest}")
endforeach()
string(SHA256 fingerprint "${text}")
string(SUBSTRING "${fingerprint}" 0 16 fingerprint)
set(content "#pragma once\n\n// Made by the build from the code that makes the sounds and the compiler that builds it.\ninline constexpr const char* SOUNDS_FINGERPRINT = \"${fingerprint}\";\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT "${old}" STREQUAL "${content}")
    file(WRITE "${OUTPUT}" "${content}")
endif()
