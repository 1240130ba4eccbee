// The headers that most windows and controls include, compiled once for the
// library with widgets (src/CMakeLists.txt). Every source still includes what
// it uses itself.
#pragma once

#include "PrecompiledCore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>
