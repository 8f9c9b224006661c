# Read by cpack before it makes the package: a package whose program trusts the update key that
# the build made for itself (its private key lies in the build folder) is made only for tests.
if(NOT CPACK_VELMORA_UPDATE_PUBLIC_KEY AND NOT CPACK_VELMORA_TEST_BUILD)
  message(FATAL_ERROR
    "VELMORA_UPDATE_PUBLIC_KEY is empty: the package's program would install only updates signed "
    "with this build's own key (update-key/ of the build folder), not with the insurer's. For a "
    "release, configure with -DVELMORA_UPDATE_PUBLIC_KEY=<the insurer's public key, PEM>; for a "
    "package that is only tested, with -DVELMORA_TEST_BUILD=ON.")
endif()
