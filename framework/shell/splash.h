#pragma once

#include <QPixmap>

class hx4400fp_genMB;

// The splash picture for a model: the common template with the model's texts and image.
QPixmap composeSplash(const hx4400fp_genMB &model, float scale, int margin);
