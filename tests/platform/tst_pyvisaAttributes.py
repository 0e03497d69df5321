"""The attributes VISA defines for the bench's resources, as PyVISA and its shell read them.

Usage: tst_pyvisaAttributes.py <path of libvisa.so>. Run with the system's Python, whose PyVISA
is Debian's python3-pyvisa, on the default bench.
"""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import unittest

import pyvisa
from pyvisa import constants
from pyvisa.errors import VisaIOError

LIBRARY = ""

# The rows PyVISA's shell cannot show, whatever the library answers: it reads them with a type,
# ViBusSize64, that its own type module lacks. Read here with their 64-bit ids instead.
FAILING_IN_PYVISA = {"VI_ATTR_MEM_SIZE", "VI_ATTR_WIN_SIZE"}
VI_ATTR_MEM_SIZE_64 = 0x3FFF00D1
VI_ATTR_WIN_SIZE_64 = 0x3FFF009C

MAKER = "Halvorn Production Ltd"
MAKER_ID = 0xF4C


def shell_rows(commands):
    """The attr table of PyVISA's shell, driven as a user would, by name: value."""
    environment = dict(os.environ, PYVISA_LIBRARY=LIBRARY)
    shell = subprocess.run([shutil.which("pyvisa-shell")], input=commands,
                           capture_output=True, text=True, timeout=120, env=environment,
                           check=True)
    rows = {}
    for line in shell.stdout.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 4 and re.fullmatch(r"VI_ATTR_\w+", cells[0]):
            rows[cells[0]] = cells[3]
    return rows


def status_of(call, *arguments):
    """What a call of PyVISA's library wrapper answers, an error's status too."""
    try:
        result = call(*arguments)
    except VisaIOError as error:
        return error.error_code
    return result[1] if isinstance(result, tuple) else result


class PyVisaAttributes(unittest.TestCase):
    def setUp(self):
        self.rm = pyvisa.ResourceManager(LIBRARY)
        self.vxi = self.rm.open_resource("VXI0::1::INSTR")
        self.lxi = self.rm.open_resource("TCPIP0::localhost::inst0::INSTR")
        self.serial = self.rm.open_resource("ASRL1::INSTR")

    def tearDown(self):
        self.rm.close()

    def test_shell_shows_a_value_for_every_vxi_attribute(self):
        rows = shell_rows("open VXI0::1::INSTR\nattr\nexit\n")
        self.assertGreaterEqual(len(rows), 56)
        for name, value in rows.items():
            with self.subTest(attribute=name):
                if name in FAILING_IN_PYVISA:
                    self.assertIn("ViBusSize64", value + self.pyvisa_failure(name))
                else:
                    self.assertNotIn("VI_ERROR", value)
        self.assertEqual(rows["VI_ATTR_MANF_NAME"], MAKER)
        self.assertEqual(rows["VI_ATTR_MODEL_NAME"], "Tessaro 4400")
        self.assertEqual(rows["VI_ATTR_VXI_DEV_CLASS"], str(constants.VI_VXI_CLASS_REGISTER))

    def pyvisa_failure(self, name):
        try:
            self.vxi.get_visa_attribute(getattr(constants, name))
        except AttributeError as error:
            return str(error)
        return ""

    def test_sizes_the_shell_cannot_read(self):
        library = ctypes.CDLL(LIBRARY)
        for attribute, expected in ((VI_ATTR_MEM_SIZE_64, 0x400000), (VI_ATTR_WIN_SIZE_64, 0)):
            with self.subTest(attribute=hex(attribute)):
                size = ctypes.c_uint64(1)
                self.assertEqual(library.viGetAttribute(self.vxi.session, attribute,
                                                        ctypes.byref(size)), 0)
                self.assertEqual(size.value, expected)

    def test_template_on_every_resource_and_the_manager(self):
        sessions = (self.vxi.session, self.lxi.session, self.serial.session, self.rm.session)
        expected = {
            constants.VI_ATTR_RSRC_IMPL_VERSION: 0x00400200,
            constants.VI_ATTR_RSRC_SPEC_VERSION: 0x00500800,
            constants.VI_ATTR_RSRC_MANF_NAME: MAKER,
            constants.VI_ATTR_RSRC_MANF_ID: MAKER_ID,
        }
        for session in sessions:
            for attribute, value in expected.items():
                with self.subTest(session=session, attribute=attribute):
                    self.assertEqual(self.rm.visalib.get_attribute(session, attribute)[0], value)
                    self.assertEqual(status_of(self.rm.visalib.set_attribute, session, attribute,
                                               0),
                                     constants.StatusCode.error_attribute_read_only)

    def test_identity_of_each_carrier(self):
        for resource, model, compliant in ((self.vxi, "Tessaro 4400", False),
                                           (self.lxi, "Tessaro 8800", True)):
            with self.subTest(resource=resource.resource_name):
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_MANF_NAME), MAKER)
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_MODEL_NAME), model)
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_4882_COMPLIANT),
                                 compliant)
        self.assertEqual(self.vxi.get_visa_attribute(constants.VI_ATTR_MANF_ID), MAKER_ID)
        # TTL0 to TTL7, the lines the generic carrier drives.
        self.assertEqual(self.vxi.get_visa_attribute(constants.VI_ATTR_VXI_TRIG_SUPPORT), 0xFF)
        for attribute in (constants.VI_ATTR_MANF_NAME, constants.VI_ATTR_VXI_TRIG_SUPPORT):
            with self.subTest(attribute=attribute):
                with self.assertRaises(VisaIOError) as raised:
                    self.serial.get_visa_attribute(attribute)
                self.assertEqual(raised.exception.error_code,
                                 constants.StatusCode.error_nonsupported_attribute)

    def test_defaults_are_kept(self):
        # attribute, default, another state, whether it may be set, whether VXI only
        cases = (
            (constants.VI_ATTR_IO_PROT, constants.VI_PROT_NORMAL, 2, True, False),
            (constants.VI_ATTR_SUPPRESS_END_EN, 0, 1, True, False),
            (constants.VI_ATTR_FILE_APPEND_EN, 0, 1, True, False),
            (constants.VI_ATTR_RD_BUF_OPER_MODE, constants.VI_FLUSH_DISABLE, 1, True, False),
            (constants.VI_ATTR_WR_BUF_OPER_MODE, constants.VI_FLUSH_WHEN_FULL, 1, True, False),
            (constants.VI_ATTR_RD_BUF_SIZE, 4096, 8192, False, False),
            (constants.VI_ATTR_WR_BUF_SIZE, 4096, 8192, False, False),
            (constants.VI_ATTR_DMA_ALLOW_EN, 0, 1, True, True),
            (constants.VI_ATTR_FDC_CHNL, 0, 3, True, True),
            (constants.VI_ATTR_FDC_MODE, constants.VI_FDC_NORMAL, 2, True, True),
            (constants.VI_ATTR_FDC_USE_PAIR, 0, 1, True, True),
            (constants.VI_ATTR_VXI_TRIG_DIR, 0, 1, True, True),
            (constants.VI_ATTR_VXI_TRIG_LINES_EN, 0, 1, True, True),
            (constants.VI_ATTR_CMDR_LA, 0, 1, False, True),
            (constants.VI_ATTR_MAINFRAME_LA, 0, 1, False, True),
            (constants.VI_ATTR_IMMEDIATE_SERV, 1, 0, False, True),
        )
        visalib = self.rm.visalib
        read_only = constants.StatusCode.error_attribute_read_only
        for attribute, default, other, writable, vxi_only in cases:
            with self.subTest(attribute=attribute):
                self.assertEqual(visalib.get_attribute(self.vxi.session, attribute)[0], default)
                self.assertEqual(status_of(visalib.set_attribute, self.vxi.session, attribute,
                                           default),
                                 constants.StatusCode.success if writable else read_only)
                self.assertEqual(status_of(visalib.set_attribute, self.vxi.session, attribute,
                                           other),
                                 constants.StatusCode.error_nonsupported_attribute_state
                                 if writable else read_only)
                self.assertEqual(visalib.get_attribute(self.vxi.session, attribute)[0], default)
                status = status_of(visalib.get_attribute, self.serial.session, attribute)
                self.assertEqual(status, constants.StatusCode.error_nonsupported_attribute
                                 if vxi_only else constants.StatusCode.success)

    def test_interface_instance_name(self):
        for resource, name in ((self.vxi, "VXI0 (simulated)"), (self.lxi, "TCPIP0 (simulated)"),
                               (self.serial, "ASRL1 (simulated)")):
            with self.subTest(resource=resource.resource_name):
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_INTF_INST_NAME),
                                 name)


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
