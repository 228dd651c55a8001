# The web zip (scripts/web-zip) as a static server's owner unpacks it: one
# folder named as the zip, with the page and its README.txt, and beside
# each of the page's files that gzip makes smaller its gzip copy, holding
# that file's bytes, for a server that sends such a copy as it is; none
# where gzip makes a file no smaller, and none without its file.
#
# Usage: zip_test.py ZIP
import gzip
import os
import subprocess
import sys
import unittest
import zipfile

PAGE_FILES = ["index.html", "page.js", "page.css", "texture-mapping.js", "texture-mapping.wasm",
              "vemi.bmp", "README.txt"]
zip_path = None


class WebZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(zip_path) as archive:
            cls.files = {info.filename: archive.read(info) for info in archive.infolist()
                         if not info.is_dir()}
        cls.folder = os.path.basename(zip_path)[:-len(".zip")] + "/"

    def page_files(self):
        """The page's own files, by their names in the folder: the copies and
        the README aside."""
        return {name[len(self.folder):]: data for name, data in self.files.items()
                if not name.endswith(".gz") and name != self.folder + "README.txt"}

    def test_holds_one_folder_named_as_the_zip_with_the_page(self):
        self.assertEqual([name for name in self.files if not name.startswith(self.folder)], [])
        for name in PAGE_FILES:
            self.assertIn(self.folder + name, self.files)

    def test_a_gzip_copy_beside_each_file_gzip_makes_smaller(self):
        for name, data in self.page_files().items():
            with self.subTest(name):
                copy = self.files.get(self.folder + name + ".gz")
                # As the build compresses it (gzip_copies.cmake).
                packed = subprocess.run(["gzip", "-9", "-n", "-c"], input=data,
                                        capture_output=True, check=True).stdout
                if len(packed) < len(data):
                    self.assertIsNotNone(copy, "no gzip copy of " + name)
                    self.assertEqual(gzip.decompress(copy), data,
                                     name + ".gz does not hold " + name)
                    self.assertLess(len(copy), len(data))
                else:
                    self.assertIsNone(copy, "a gzip copy no smaller than " + name)

    def test_no_gzip_copy_without_its_file(self):
        for name in self.files:
            if name.endswith(".gz"):
                self.assertIn(name[:-len(".gz")], self.files)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: zip_test.py ZIP")
    zip_path = sys.argv.pop()
    unittest.main(verbosity=1)
