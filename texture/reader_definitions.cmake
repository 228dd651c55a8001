# What the bitmap reader is compiled with, wherever it is compiled: the
# program's build here, and the fuzzer's project of its own (tests/fuzz/).
#
# Files past 2 GiB open and seek on 32-bit systems too (armhf), and on
# Windows, where mingw-w64's off_t is 32 bits wide even in a 64-bit program:
# it is 64 bits wide there only with this.
set(TEXTURE_READER_DEFINITIONS _FILE_OFFSET_BITS=64)
