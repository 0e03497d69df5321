#pragma once

class QWidget;

// Moves the widget, keeping its size, to the centre of the primary screen.
void centerOnDesktop(QWidget *widget);
