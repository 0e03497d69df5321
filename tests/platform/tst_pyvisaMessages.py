"""PyVISA's message-based calls on the LXI carrier of the default bench, through the drop-in VISA
library: IEEE 488.2 queries, the error queue, the status byte, termination and timeouts.

Usage: tst_pyvisaMessages.py <path of libvisa.so>. Run with the system's Python, whose PyVISA is
Debian's python3-pyvisa.
"""
import sys
import unittest

import pyvisa
from pyvisa import constants
from pyvisa.errors import VisaIOError

LIBRARY = ""
LXI = "TCPIP0::localhost::inst0::INSTR"
IDENTITY = "Halvorn Production Ltd,8800-BB,88001481,1.2.0"

MESSAGE_AVAILABLE = 0x10
EVENT_STATUS = 0x20
ERROR_QUEUE = 0x04
COMMAND_ERROR = 0x20


class PyVisaMessages(unittest.TestCase):
    def setUp(self):
        self.rm = pyvisa.ResourceManager(LIBRARY)
        self.lxi = self.rm.open_resource(LXI, read_termination="\n")
        self.lxi.write("*CLS;*ESE 0;*SRE 0")

    def tearDown(self):
        self.lxi.close()
        self.rm.close()

    def errors(self):
        """The error queue, emptied."""
        found = []
        while (entry := self.lxi.query("SYST:ERR?")) != '0,"No error"':
            found.append(entry)
        return found

    def test_identity_in_any_spelling(self):
        for query in ("*IDN?", "*idn?", " *IDN? "):
            with self.subTest(query=query):
                self.assertEqual(self.lxi.query(query), IDENTITY)
        self.assertEqual(self.errors(), [])

    def test_unknown_commands_go_to_the_error_queue_in_order(self):
        self.lxi.write("FOO:BAR")
        self.lxi.write("*IDN? 3")
        self.lxi.write("*ESE")
        self.assertEqual(self.lxi.query("*ESR?"), str(COMMAND_ERROR))
        self.assertEqual(self.errors(), ['-113,"Undefined header"', '-108,"Parameter not allowed"',
                                         '-109,"Missing parameter"'])
        self.assertEqual(self.lxi.query("SYSTem:ERRor:NEXT?"), '0,"No error"')

    def test_status_registers(self):
        self.assertEqual(self.lxi.query("*OPC?"), "1")
        self.lxi.write("*OPC")
        self.assertEqual(self.lxi.query("*ESR?"), "1")
        self.assertEqual(self.lxi.query("*ESR?"), "0")
        self.lxi.write("*ESE 32;*SRE 32")
        self.lxi.write("NO:SUCH")
        self.assertEqual(self.lxi.query("*ESE?;*SRE?"), "32;32")
        # Summary bits: the error queue, the event status and the request for service.
        self.assertEqual(int(self.lxi.query("*STB?")), ERROR_QUEUE | EVENT_STATUS | 0x40)
        self.lxi.write("*CLS")
        self.assertEqual(self.lxi.query("*STB?"), "0")
        self.assertEqual(self.errors(), [])
        self.lxi.write("*RST")
        self.assertEqual(self.lxi.query("*ESE?"), "32")

    def test_read_stb_tells_a_waiting_response(self):
        self.assertEqual(self.lxi.read_stb(), 0)
        self.lxi.write("*IDN?")
        self.assertEqual(self.lxi.read_stb(), MESSAGE_AVAILABLE)
        self.assertEqual(self.lxi.read(), IDENTITY)
        self.assertEqual(self.lxi.read_stb(), 0)

    def test_write_then_read_in_pieces(self):
        self.lxi.write("*IDN?")
        first = self.lxi.read_bytes(10)
        self.assertEqual(first, IDENTITY[:10].encode())
        self.assertEqual(self.lxi.read(), IDENTITY[10:])

    def test_termination_character_ends_a_read(self):
        self.lxi.read_termination = ","
        self.assertEqual(self.lxi.get_visa_attribute(constants.VI_ATTR_TERMCHAR), ord(","))
        self.assertEqual(self.lxi.get_visa_attribute(constants.VI_ATTR_TERMCHAR_EN), True)
        self.lxi.write("*IDN?")
        self.assertEqual(self.lxi.read(), "Halvorn Production Ltd")
        self.assertEqual(self.lxi.read(), "8800-BB")
        self.lxi.read_termination = "\n"

    def test_flush_drops_the_rest_of_a_response(self):
        self.lxi.write("*IDN?")
        self.lxi.read_bytes(5)
        self.lxi.flush(constants.BufferOperation.discard_read_buffer)
        self.assertEqual(self.lxi.read_stb(), 0)
        self.assertEqual(self.lxi.query("*OPC?"), "1")
        self.assertEqual(self.errors(), [])

    def test_an_unread_response_is_lost_and_said_to_be(self):
        self.lxi.write("*IDN?")
        self.assertEqual(self.lxi.query("*OPC?"), "1")
        self.assertEqual(self.errors(), ['-410,"Query INTERRUPTED"'])

    def test_read_with_nothing_pending_times_out(self):
        self.lxi.timeout = 50
        with self.assertRaises(VisaIOError) as raised:
            self.lxi.read()
        self.assertEqual(raised.exception.abbreviation, "VI_ERROR_TMO")
        self.assertEqual(self.errors(), ['-420,"Query UNTERMINATED"'])

    def test_send_end_off_leaves_a_message_open(self):
        self.lxi.write_termination = ""
        self.lxi.set_visa_attribute(constants.VI_ATTR_SEND_END_EN, False)
        self.lxi.write("*IDN")
        self.assertEqual(self.lxi.read_stb(), 0)
        self.lxi.set_visa_attribute(constants.VI_ATTR_SEND_END_EN, True)
        self.lxi.write("?")
        self.assertEqual(self.lxi.read(), IDENTITY)

    def test_register_based_carrier_has_no_messages(self):
        vxi = self.rm.open_resource("VXI0::1::INSTR")
        library = self.rm.visalib
        for call in (lambda: library.write(vxi.session, b"*IDN?\n"),
                     lambda: library.read(vxi.session, 64), lambda: library.read_stb(vxi.session)):
            with self.subTest(call=call):
                with self.assertRaises(VisaIOError) as raised:
                    call()
                self.assertEqual(raised.exception.abbreviation, "VI_ERROR_NSUP_OPER")
        vxi.close()

if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
