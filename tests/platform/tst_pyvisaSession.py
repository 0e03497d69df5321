"""PyVISA, an ordinary VISA client, on the simulated bench through the drop-in VISA library.

Usage: tst_pyvisaSession.py <path of libvisa.so>. Run with the system's Python, whose PyVISA is
Debian's python3-pyvisa. Every test but the busy one uses the default bench; the busy one starts
this script again on a bench file, since the library reads HX_SIM_BENCH once per process.
"""
import ctypes
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import warnings

import pyvisa
from pyvisa import constants
from pyvisa.errors import VisaIOError

LIBRARY = ""
BUSY_CHILD = "--busy-child"

DEFAULT_BENCH = (
    "ASRL1::INSTR",
    "ASRL2::INSTR",
    "VXI0::1::INSTR",
    "VXI0::2::INSTR",
    "TCPIP0::localhost::inst0::INSTR",
)

# What each resource of the default bench answers: interface type and the attributes the README
# gives it; None where the attribute is not supported.
EXPECTED = {
    "ASRL1::INSTR": (constants.InterfaceType.asrl, None, None, None),
    "ASRL2::INSTR": (constants.InterfaceType.asrl, None, None, None),
    "VXI0::1::INSTR": (constants.InterfaceType.vxi, 5, 1, None),
    "VXI0::2::INSTR": (constants.InterfaceType.vxi, 6, 2, None),
    "TCPIP0::localhost::inst0::INSTR": (constants.InterfaceType.tcpip, None, None, "localhost"),
}


def attribute(resource, attribute_id):
    """The attribute's value, or None when the resource does not support it."""
    try:
        return resource.get_visa_attribute(attribute_id)
    except VisaIOError as error:
        if error.error_code != constants.StatusCode.error_nonsupported_attribute:
            raise
        return None


class PyVisaSession(unittest.TestCase):
    def setUp(self):
        self.rm = pyvisa.ResourceManager(LIBRARY)

    def tearDown(self):
        self.rm.close()

    def test_lists_the_default_bench_in_order(self):
        self.assertEqual(self.rm.list_resources(), DEFAULT_BENCH)

    def test_each_resource_opens_and_reads_as_documented(self):
        for name in DEFAULT_BENCH:
            with self.subTest(name=name):
                resource = self.rm.open_resource(name)
                interface, slot, logical_address, hostname = EXPECTED[name]
                self.assertEqual(resource.interface_type, interface)
                self.assertEqual(resource.resource_name, name)
                self.assertEqual(attribute(resource, constants.VI_ATTR_SLOT), slot)
                self.assertEqual(attribute(resource, constants.VI_ATTR_VXI_LA), logical_address)
                self.assertEqual(attribute(resource, constants.VI_ATTR_TCPIP_HOSTNAME), hostname)
                resource.close()

    def test_timeout_is_kept_per_session(self):
        first = self.rm.open_resource("VXI0::1::INSTR")
        second = self.rm.open_resource("TCPIP0::localhost::inst0::INSTR")
        self.assertEqual(first.timeout, 2000)
        first.timeout = 5000
        second.timeout = None
        self.assertEqual(first.timeout, 5000)
        self.assertEqual(second.timeout, float("inf"))
        first.close()
        second.close()

    def test_timeout_above_32_bits_is_refused(self):
        # PyVISA declares the attribute state 32-bit and so cuts 2**32 to 0 before the call; a
        # caller that passes the standard's 64-bit state is refused.
        resource = self.rm.open_resource("VXI0::1::INSTR")
        library = ctypes.CDLL(LIBRARY)
        library.viSetAttribute.argtypes = [ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint64]
        library.viSetAttribute.restype = ctypes.c_int32
        for state in (2**32, 2**32 + 5000, 2**64 - 1):
            with self.subTest(state=state):
                status = library.viSetAttribute(resource.session, constants.VI_ATTR_TMO_VALUE,
                                                state)
                self.assertEqual(status, constants.StatusCode.error_nonsupported_attribute_state)
                self.assertEqual(resource.timeout, 2000)
        self.assertEqual(library.viSetAttribute(resource.session, constants.VI_ATTR_TMO_VALUE,
                                                2**32 - 2), constants.StatusCode.success)
        self.assertEqual(resource.timeout, 2**32 - 2)
        resource.close()

    def test_every_declared_status_has_a_text(self):
        # Every status the library can answer is declared in its header.
        header = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "visa.h")
        with open(header, encoding="ascii") as declarations:
            declared = r"#define (VI_(?:SUCCESS|WARN|ERROR)\w*) \(\(ViStatus\)(0x[0-9A-F]+)\)"
            statuses = re.findall(declared, declarations.read())
        self.assertGreater(len(statuses), 50)
        library = ctypes.CDLL(LIBRARY)
        text = ctypes.create_string_buffer(256)
        for name, value in statuses:
            with self.subTest(status=name):
                status = ctypes.c_int32(int(value, 16))  # wraps to the signed status
                self.assertEqual(library.viStatusDesc(self.rm.session, status, text), 0)
                self.assertTrue(text.value.decode("latin-1").startswith(name + ": "))

    def test_names_parse_in_any_spelling(self):
        info = self.rm.resource_info("tcpip::LOCALHOST::instr")
        self.assertEqual(info.interface_type, constants.InterfaceType.tcpip)
        self.assertEqual(info.interface_board_number, 0)
        self.assertEqual(info.resource_class, "INSTR")
        self.assertEqual(info.resource_name, "TCPIP0::localhost::inst0::INSTR")

    def test_missing_and_malformed_names(self):
        for name, status in (("VXI0::9::INSTR", "VI_ERROR_RSRC_NFOUND"),
                             ("no resource", "VI_ERROR_INV_RSRC_NAME")):
            with self.subTest(name=name):
                with self.assertRaises(VisaIOError) as raised:
                    self.rm.open_resource(name)
                self.assertEqual(raised.exception.abbreviation, status)

    def test_busy_resource(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as bench:
            json.dump({"resources": [{"descriptor": "VXI0::7::INSTR", "busy": True}]}, bench)
        try:
            child = subprocess.run([sys.executable, __file__, LIBRARY, BUSY_CHILD],
                                   env=dict(os.environ, HX_SIM_BENCH=bench.name),
                                   capture_output=True, text=True, timeout=60, check=False)
        finally:
            os.unlink(bench.name)
        self.assertEqual(child.stdout.strip(), "VI_ERROR_RSRC_BUSY", child.stderr)

    def test_every_session_closes(self):
        sessions = [self.rm.open_resource(name) for name in DEFAULT_BENCH]
        numbers = [resource.session for resource in sessions]
        for resource in sessions:
            resource.close()
        self.assertEqual(self.rm.list_opened_resources(), [])
        for number in numbers:
            with self.assertRaises(VisaIOError) as raised:
                self.rm.visalib.close(number)
            self.assertEqual(raised.exception.abbreviation, "VI_ERROR_INV_OBJECT")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            self.assertEqual(self.rm.visalib.close(constants.VI_NULL),
                             constants.StatusCode.warning_null_object)


def open_busy_resource():
    rm = pyvisa.ResourceManager(LIBRARY)
    try:
        rm.open_resource("VXI0::7::INSTR")
        print("opened")
    except VisaIOError as error:
        print(error.abbreviation)
    finally:
        rm.close()


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    if sys.argv[1:] == [BUSY_CHILD]:
        open_busy_resource()
    else:
        unittest.main(verbosity=2)
