#pragma once

#include <QWidget>

// The program's one window until the application shell takes over start-up.
class StartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StartWindow(QWidget *parent = nullptr);
};
