# The Debian packages each command needs; sourced by the scripts beside it.
# shellcheck shell=sh
BUILD_PACKAGES="g++ make cmake qt6-base-dev libgl-dev fonts-dejavu-core"
TEST_PACKAGES="$BUILD_PACKAGES googletest libgtest-dev xvfb xauth"
