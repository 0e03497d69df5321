"""PyVISA's register access on the simulated bench's carriers, through the drop-in VISA library.

Usage: tst_pyvisaRegisters.py <path of libvisa.so>. Run with the system's Python, whose PyVISA is
Debian's python3-pyvisa, on the default bench.
"""
import sys
import unittest

import pyvisa
from pyvisa import constants
from pyvisa.errors import VisaIOError

LIBRARY = ""

A16 = constants.VI_A16_SPACE
A24 = constants.VI_A24_SPACE
A32 = constants.VI_A32_SPACE
AREA = 0x10000
CARD = 8 * AREA


def fifo(card, port, plane=0):
    """The window offset of a card's FIFO port at a plane."""
    return (card - 1) * CARD + (4 + plane) * AREA + port


def register(card, address, plane=0):
    """The window offset of a card's register at a plane."""
    return (card - 1) * CARD + plane * AREA + 2 * address


class PyVisaRegisters(unittest.TestCase):
    def setUp(self):
        self.rm = pyvisa.ResourceManager(LIBRARY)
        self.vxi = self.rm.open_resource("VXI0::1::INSTR")
        self.lxi = self.rm.open_resource("TCPIP0::localhost::inst0::INSTR")

    def tearDown(self):
        self.rm.close()

    # Through the library's own functions: PyVISA's TCPIP resources offer no register methods.
    def read(self, resource, space, offset, width):
        return self.rm.visalib.read_memory(resource.session, space, offset, width)[0]

    def write(self, resource, space, offset, value, width):
        self.rm.visalib.write_memory(resource.session, space, offset, value, width)

    def assertStatus(self, abbreviation, call, *args):
        with self.assertRaises(VisaIOError) as raised:
            call(*args)
        self.assertEqual(raised.exception.abbreviation, abbreviation)

    def test_configuration_registers_tell_identity_and_window(self):
        # (resource, device type register, offset register, window space, base)
        for resource, device_type, offset, space, base in (
                (self.vxi, 0x1130, 0x4000, A24, 0x400000),
                (self.lxi, 0xA260, 0x0020, A32, 0x200000)):
            with self.subTest(resource=resource.resource_name):
                identity = self.read(resource, A16, 0, 16)
                self.assertEqual(identity >> 14, constants.VI_VXI_CLASS_REGISTER)
                self.assertEqual(identity & 0xFFF, resource.get_visa_attribute(
                    constants.VI_ATTR_MANF_ID))
                self.assertEqual(self.read(resource, A16, 2, 16), device_type)
                self.assertEqual(device_type & 0xFFF, resource.get_visa_attribute(
                    constants.VI_ATTR_MODEL_CODE))
                self.assertEqual(self.read(resource, A16, 6, 16), offset)
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_MEM_SPACE), space)
                self.assertEqual(resource.get_visa_attribute(constants.VI_ATTR_MEM_BASE), base)

    def test_registers_keep_what_is_written_at_every_plane(self):
        for plane in range(4):
            with self.subTest(plane=plane):
                self.write(self.vxi, A24, register(3, 0x20, plane), 0xBEE0 + plane, 16)
        self.assertEqual([self.read(self.vxi, A24, register(3, 0x20, plane), 16)
                          for plane in range(4)], [0xBEE0, 0xBEE1, 0xBEE2, 0xBEE3])
        # The LXI carrier offers double width: one 32-bit value over two registers.
        self.write(self.lxi, A32, register(1, 0x10), 0x12345678, 32)
        self.assertEqual([self.read(self.lxi, A32, register(1, 0x10 + k), 16) for k in (0, 1)],
                         [0x5678, 0x1234])

    def test_fifo_block_moves_in_order_and_loses_nothing(self):
        self.vxi.set_visa_attribute(constants.VI_ATTR_SRC_INCREMENT, 0)
        self.vxi.set_visa_attribute(constants.VI_ATTR_DEST_INCREMENT, 0)
        block = list(range(100, 164))
        self.vxi.move_out(A24, fifo(1, 0x2000), len(block), block, 16)
        self.assertEqual(self.vxi.move_in(A24, fifo(1, 0x2000), 60, 16), block[:60])
        # Asking for more than the FIFO holds takes nothing.
        self.assertStatus("VI_ERROR_BERR", self.vxi.move_in, A24, fifo(1, 0x2000), 5, 16)
        self.assertEqual(self.vxi.move_in(A24, fifo(1, 0x2000), 4, 16), block[60:])

    def test_consecutive_registers_move_with_increment_one(self):
        self.vxi.move_out(A24, register(6, 0x100), 3, [7, 8, 9], 16)
        self.assertEqual([self.read(self.vxi, A24, register(6, 0x100 + k), 16)
                          for k in range(3)], [7, 8, 9])
        self.assertEqual(self.vxi.move_in(A24, register(6, 0x100), 3, 16), [7, 8, 9])

    def test_refused_accesses_answer_the_standard_statuses(self):
        cases = (
            ("VI_ERROR_INV_SPACE", self.vxi, A32, 0, 16),
            ("VI_ERROR_INV_SPACE", self.vxi, constants.VI_A64_SPACE, 0, 16),
            ("VI_ERROR_INV_OFFSET", self.vxi, A16, 0x40, 16),
            ("VI_ERROR_INV_OFFSET", self.vxi, A24, 0x400000, 16),
            ("VI_ERROR_NSUP_WIDTH", self.vxi, A16, 0, 32),
            ("VI_ERROR_NSUP_WIDTH", self.vxi, A24, register(1, 0), 8),
            ("VI_ERROR_NSUP_WIDTH", self.vxi, A24, register(1, 0), 32),
            ("VI_ERROR_NSUP_WIDTH", self.lxi, A32, register(1, 0), 64),
            ("VI_ERROR_NSUP_ALIGN_OFFSET", self.vxi, A24, register(1, 0) + 1, 16),
            ("VI_ERROR_BERR", self.vxi, A24, register(2, 0), 16),
            ("VI_ERROR_BERR", self.vxi, A16, 0x08, 16),
            ("VI_ERROR_BERR", self.vxi, A24, fifo(1, 0x4000), 16),
        )
        for abbreviation, resource, space, offset, width in cases:
            with self.subTest(status=abbreviation, space=space, offset=hex(offset), width=width):
                self.assertStatus(abbreviation, self.read, resource, space, offset, width)

    def test_a_serial_port_has_no_registers(self):
        serial = self.rm.open_resource("ASRL1::INSTR")
        self.assertStatus("VI_ERROR_NSUP_OPER", self.rm.visalib.in_16, serial.session, A16, 0)

    def test_mapped_window_reads_and_writes_through_peek_and_poke(self):
        lib, session = self.rm.visalib, self.vxi.session
        mapped, status = lib.map_address(session, A24, register(3, 0), 0x1000)
        self.assertEqual(status, constants.StatusCode.success)
        address = mapped.value
        self.assertEqual(self.vxi.get_visa_attribute(constants.VI_ATTR_WIN_ACCESS),
                         constants.VI_USE_OPERS)
        self.assertStatus("VI_ERROR_WINDOW_MAPPED", lib.map_address, session, A16, 0, 2)
        lib.poke_16(session, address + 2 * 0x30, 0xCAFE)
        self.assertEqual(self.read(self.vxi, A24, register(3, 0x30), 16), 0xCAFE)
        self.assertEqual(lib.peek_16(session, address + 2 * 0x30)[0], 0xCAFE)
        # Past the window's end a peek reads all ones.
        self.assertEqual(lib.peek_16(session, address + 0x1000)[0], 0xFFFF)
        lib.unmap_address(session)
        self.assertEqual(self.vxi.get_visa_attribute(constants.VI_ATTR_WIN_ACCESS),
                         constants.VI_NMAPPED)
        self.assertStatus("VI_ERROR_WINDOW_NMAPPED", lib.unmap_address, session)
        self.assertStatus("VI_ERROR_INV_SIZE", lib.map_address, session, A16, 0, 0x41)


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
