"""PyVISA's events, locks, clear and trigger on the simulated bench through the drop-in libraries.

Usage: tst_pyvisaEvents.py <path of libvisa.so>. Run with the system's Python, whose PyVISA is
Debian's python3-pyvisa. Interrupts are raised as a script does: through the carrier driver's
record (libhx4400_64.so beside libvisa.so), writing a burst count to card register 0x7FF0 or
0x7FF1.
"""
import ctypes
import os
import sys
import threading
import unittest

import pyvisa
from pyvisa import constants
from pyvisa.errors import VisaIOError

LIBRARY = ""
GENERIC = "VXI0::1::INSTR"
SIGP = constants.EventType.vxi_signal_interrupt
TRIG = constants.EventType.trig
QUEUE = constants.EventMechanism.queue
HANDLER = constants.EventMechanism.handler
StatusCode = constants.StatusCode

POINTER = ctypes.POINTER(ctypes.c_void_p)
WRITE_REG16 = ctypes.CFUNCTYPE(
    ctypes.c_int32, ctypes.c_void_p, ctypes.c_uint16, ctypes.c_uint32, ctypes.c_uint16
)
DRIVE_TRIGGER = ctypes.CFUNCTYPE(
    ctypes.c_int32, ctypes.c_void_p, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_int32
)


class Driver:
    """A carrier driver session and the record entries a script calls."""

    def __init__(self, visa, name):
        self.library = ctypes.CDLL(os.path.join(os.path.dirname(LIBRARY), "libhx4400_64.so"))
        self.session = ctypes.c_uint32()
        assert self.library.hx4400_init(name.encode(), 0, 0, ctypes.byref(self.session)) == 0
        record = ctypes.c_void_p()
        assert visa.lib.viGetAttribute(
            self.session.value, constants.VI_ATTR_USER_DATA, ctypes.byref(record)) == 0
        self.handle = ctypes.cast(record.value, POINTER)[0]
        function_card = ctypes.cast(record.value + 0x28, POINTER)[0]
        trigger = ctypes.cast(record.value + 0x40, POINTER)[0]
        self.write_reg16 = WRITE_REG16(ctypes.cast(function_card + 0x38, POINTER)[0])
        self.drive = DRIVE_TRIGGER(ctypes.cast(trigger + 0x18, POINTER)[0])

    def burst(self, card, count, register=0x7FF0):
        return self.write_reg16(self.handle, card, register, count)

    def close(self):
        self.library.hx4400_close(self.session.value)


def status_id(group, card, logical_address=1):
    return group << 12 | (card - 1) << 8 | logical_address


class PyVisaEvents(unittest.TestCase):
    def setUp(self):
        self.rm = pyvisa.ResourceManager(LIBRARY)
        self.driver = Driver(self.rm.visalib, GENERIC)
        self.vxi = self.rm.open_resource(GENERIC)

    def tearDown(self):
        self.driver.close()
        self.rm.close()

    def assert_trigger(self, resource):
        self.rm.visalib.assert_trigger(resource.session, constants.TriggerProtocol.default)

    def wait(self, event_type=SIGP, timeout=2000):
        response = self.vxi.wait_on_event(event_type, timeout)
        detail = (response.event.signal_register_status_id if event_type == SIGP
                  else response.event.received_trigger_id)
        response.event.close()
        return response.ret, detail

    def test_queued_interrupts_arrive_once_in_order(self):
        self.vxi.enable_event(SIGP, QUEUE)
        self.assertEqual(self.driver.burst(1, 2, 0x7FF0), 0)
        self.assertEqual(self.driver.burst(1, 1, 0x7FF1), 0)
        self.assertEqual(self.wait(), (StatusCode.success_queue_not_empty, status_id(0, 1)))
        self.assertEqual(self.wait(), (StatusCode.success_queue_not_empty, status_id(0, 1)))
        self.assertEqual(self.wait(), (StatusCode.success, status_id(1, 1)))
        timed_out = self.vxi.wait_on_event(SIGP, 50, capture_timeout=True)
        self.assertTrue(timed_out.timed_out)

    def test_an_overflowing_queue_says_so_and_keeps_what_fit(self):
        self.vxi.set_visa_attribute(constants.VI_ATTR_MAX_QUEUE_LENGTH, 3)
        self.vxi.enable_event(SIGP, QUEUE)
        self.driver.burst(1, 5)
        self.assertEqual(self.wait()[0], StatusCode.warning_queue_overflow)
        self.assertEqual(self.wait()[0], StatusCode.success_queue_not_empty)
        self.assertEqual(self.wait()[0], StatusCode.success)
        self.assertTrue(self.vxi.wait_on_event(SIGP, 0, capture_timeout=True).timed_out)

    def test_handler_receives_each_interrupt_with_its_context(self):
        received = []
        done = threading.Event()

        def handler(resource, event, user_handle):
            received.append((event.event_type, event.signal_register_status_id, user_handle))
            if len(received) == 4:
                done.set()

        wrapped = self.vxi.wrap_handler(handler)
        user = self.vxi.install_handler(SIGP, wrapped, 7)
        self.vxi.enable_event(SIGP, HANDLER)
        self.driver.burst(1, 3)
        self.driver.burst(1, 1, 0x7FF1)
        self.assertTrue(done.wait(5))
        self.assertEqual([r[1] for r in received], [status_id(0, 1)] * 3 + [status_id(1, 1)])
        self.assertTrue(all(r[0] == SIGP for r in received))
        self.vxi.disable_event(SIGP, HANDLER)
        self.vxi.uninstall_handler(SIGP, wrapped, user)
        # Any handler of the type, when none is left (PyVISA itself refuses a second uninstall).
        any_handler = ctypes.CDLL(LIBRARY).viUninstallHandler(self.vxi.session, SIGP, None, None)
        self.assertEqual(any_handler, StatusCode.error_invalid_handler_reference)

    def test_trigger_lines_raise_trigger_events_with_their_id(self):
        self.vxi.enable_event(TRIG, QUEUE)
        self.assertEqual(self.driver.drive(self.driver.handle, 4, 3, 2), 0)  # pulse TTL3
        self.assertEqual(self.wait(TRIG), (StatusCode.success, 3))
        self.vxi.set_visa_attribute(constants.VI_ATTR_TRIG_ID, constants.VI_TRIG_TTL5)
        self.assert_trigger(self.vxi)
        self.assertEqual(self.wait(TRIG), (StatusCode.success, 5))
        self.vxi.set_visa_attribute(constants.VI_ATTR_TRIG_ID, constants.VI_TRIG_SW)
        self.assert_trigger(self.vxi)
        self.assertTrue(self.vxi.wait_on_event(TRIG, 0, capture_timeout=True).timed_out)

    def test_refusals(self):
        cases = [
            (lambda: self.vxi.wait_on_event(SIGP, 0), StatusCode.error_not_enabled),
            (lambda: self.vxi.enable_event(constants.EventType.service_request, QUEUE),
             StatusCode.error_invalid_event),
            (lambda: self.vxi.enable_event(SIGP, HANDLER), StatusCode.error_handler_not_installed),
            (lambda: self.vxi.set_visa_attribute(constants.VI_ATTR_TRIG_ID, constants.VI_TRIG_ECL0),
             StatusCode.error_nonsupported_attribute_state),
            (lambda: self.vxi.unlock(), StatusCode.error_session_not_locked),
        ]
        for call, status in cases:
            with self.subTest(status=status):
                with self.assertRaises(VisaIOError) as raised:
                    call()
                self.assertEqual(raised.exception.error_code, status)
        serial = self.rm.open_resource("ASRL1::INSTR")
        with self.assertRaises(VisaIOError) as raised:
            serial.clear()
        self.assertEqual(raised.exception.error_code, StatusCode.error_nonsupported_operation)

    def test_exclusive_lock_keeps_out_other_sessions_and_the_driver(self):
        other = self.rm.open_resource(GENERIC)
        self.vxi.lock_excl()
        self.assertEqual(self.rm.visalib.lock(self.vxi.session, constants.AccessModes.exclusive_lock,
                                              0, None)[1], StatusCode.success_nested_exclusive)
        self.assertEqual(other.get_visa_attribute(constants.VI_ATTR_RSRC_LOCK_STATE),
                         constants.AccessModes.exclusive_lock)
        for call in (other.clear, lambda: self.assert_trigger(other),
                     lambda: other.lock_excl(timeout=100), lambda: other.lock(timeout=0)):
            with self.assertRaises(VisaIOError) as raised:
                call()
            self.assertIn(raised.exception.error_code,
                          (StatusCode.error_resource_locked, StatusCode.error_timeout))
        self.assertEqual(self.driver.burst(1, 1) & 0xFFFFFFFF, 0xBFFF000F)
        self.vxi.clear()
        self.vxi.unlock()
        with self.assertRaises(VisaIOError):  # still locked once: the nested lock counts
            other.clear()
        self.vxi.unlock()
        other.clear()
        self.assertEqual(other.get_visa_attribute(constants.VI_ATTR_RSRC_LOCK_STATE),
                         constants.AccessModes.no_lock)
        self.assertEqual(self.driver.burst(1, 0), 0)

    def test_shared_lock_admits_the_holders_of_its_key(self):
        other = self.rm.open_resource(GENERIC)
        third = self.rm.open_resource(GENERIC)
        key = self.vxi.lock(requested_key="bench key")
        self.assertEqual(other.lock(requested_key=key), key)
        other.clear()
        with self.assertRaises(VisaIOError) as raised:
            third.clear()
        self.assertEqual(raised.exception.error_code, StatusCode.error_resource_locked)
        with self.assertRaises(VisaIOError) as raised:
            third.lock(timeout=0, requested_key="another key")
        self.assertEqual(raised.exception.error_code, StatusCode.error_resource_locked)
        made = third.lock  # a key of the library's own once no one shares
        self.vxi.unlock()
        other.close()
        self.assertTrue(made(timeout=0))

    def test_a_lock_released_while_waiting_is_granted(self):
        other = self.rm.open_resource(GENERIC)
        self.vxi.lock_excl()
        timer = threading.Timer(0.1, self.vxi.unlock)
        timer.start()
        other.lock_excl(timeout=5000)
        timer.join()
        with self.assertRaises(VisaIOError):
            self.vxi.clear()


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main()
